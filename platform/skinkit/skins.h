// Skin records of the kit's controls: what a control template's `skin` points to.
//
// Images are embedded resources (RCDATA, PNG) named by their resource number. A strip is a row of
// equal cells numbered from 0, left to right; unless a record says otherwise a cell has the size of
// the control.
#pragma once
#include <windows.h>

namespace skin {

// Cells of a control's looks; -1 where the strip has none: hover falls back to normal, pressed to
// hover, disabled to normal.
struct CellSet {
    int normal;
    int hover;
    int pressed;
    int disabled;
};

// WindowEx: the window's background.
struct WindowSkin {
    int artwork;              // image drawn at (0, 0); the rest of the window is white
};

// ButtonEx, ImagebuttonEx and ChoiceboxEx.
struct ButtonSkin {
    int image;                // strip of cells of the control's size
    CellSet cells;            // not selected / not ticked (a ButtonEx has only these)
    CellSet selectedCells;    // selected (ImagebuttonEx) / ticked (ChoiceboxEx)
    COLORREF text;            // caption colour
    COLORREF disabledText;    // caption colour while disabled
    bool selected;            // selected (ticked) when the window is loaded
};

// LabelEx. Without a skin: dark text, no link.
struct LabelSkin {
    COLORREF text;            // text colour, chosen for the artwork under the label
    bool link;                // hand cursor, underlined while the pointer is on it
    COLORREF hoverText;       // text colour of a link while the pointer is on it
};

// PictureEx.
struct PictureSkin {
    int image;                // stretched over the control
};

// EditboxEx: a frame around a single-line edit control.
struct EditboxSkin {
    int frame;                // strip of two cells: normal, focused
    int cellWidth;            // width of a cell (the cell's height is the image's)
    RECT nineGrid;            // stretchable middle of a cell: left, top, right, bottom in cell pixels
    COLORREF text;            // text colour
};

}  // namespace skin
