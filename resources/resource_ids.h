// Numbers of the program's embedded resources (RCDATA unless noted).
#pragma once

// The program's icon (ICON: 16, 32, 48 and 256 px). The lowest number makes it the first icon group,
// the one Explorer and the task bar show. (Not 129: the UI layer's window class must find no icon.)
#define IDI_APP_ICON 1

#define IDR_CAPTION_SPRITE 201   // caption-button sprite 729x20, PNG without its 8-byte signature
#define IDR_SHADOW_IMAGE 202     // shadow window image 200x200
#define IDR_MSGBOX_STRIP 203     // message-box background strip 2x160
#define IDR_MSGBOX_ICONS 204     // message-box icon sprite 200x40
#define IDR_SKIN_BUTTON 205      // skinned-button strip 55x28
#define IDR_MENU_CHECK 206       // menu-row image 20x20
#define IDR_MAIN_ARTWORK 207     // main window artwork 520x415
// 210-299: skin kit images of the main window's controls (strips of equal cells, left to right)
#define IDR_SKIN_INSTALL_BUTTON 210  // install button 896x37: 224x37 normal, hover, pressed, disabled
#define IDR_SKIN_DIR_BUTTON 211      // folder-picker button 416x23: 104x23 normal, hover, pressed, disabled
#define IDR_SKIN_CHECKBOX 212        // check box 60x15: 15x15 unchecked, unchecked hover, checked, checked hover
#define IDR_SKIN_DIR_TOGGLE 213      // folder toggle 68x17: 17x17 folded, folded hover, unfolded, unfolded hover
#define IDR_SKIN_MIN_BUTTON 214      // minimise button 54x18: 18x18 normal, hover, pressed
#define IDR_SKIN_CLOSE_BUTTON 215    // close button 54x18: 18x18 normal, hover, pressed
#define IDR_SKIN_SEPARATOR 216       // folder-row separator line 504x1
#define IDR_SKIN_EDIT_FRAME 217      // edit box frame 48x23: 24x23 normal, focused; nine-grid {4, 4, 20, 19}
#define IDR_PAYLOAD 300          // the product's ZIP archive
#define IDR_CONFING_INI 301      // default text of "confing.ini"
#define IDR_MS_SQ 302            // default text of "Ms.sq"
