// Numbers of the program's embedded resources (RCDATA unless noted).
#pragma once

#define IDR_CAPTION_SPRITE 201   // caption-button sprite 729x20, PNG without its 8-byte signature
#define IDR_SHADOW_IMAGE 202     // shadow window image 200x200
#define IDR_MSGBOX_STRIP 203     // message-box background strip 2x160
#define IDR_MSGBOX_ICONS 204     // message-box icon sprite 200x40
#define IDR_SKIN_BUTTON 205      // skinned-button strip 55x28
#define IDR_MENU_CHECK 206       // menu-row image 20x20
#define IDR_MAIN_ARTWORK 207     // main window artwork 520x415
// 210-299: skin kit images of the main window's controls
#define IDR_PAYLOAD 300          // the product's ZIP archive
#define IDR_CONFING_INI 301      // default text of "confing.ini"
#define IDR_MS_SQ 302            // default text of "Ms.sq"
