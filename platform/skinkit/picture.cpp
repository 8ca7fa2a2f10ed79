// PictureEx: an image stretched over the control; the pointer goes through it to the window.
#include "child_control.h"
#include "kit_common.h"
#include "platform/skinkit/skinkit.h"
#include "skin_image.h"

namespace skin {

namespace {

class SkinPicture final : public detail::ChildControl {
public:
    explicit SkinPicture(const rt::ControlSite& site)
        : ChildControl(site), skin_(static_cast<const PictureSkin*>(site.source->skin)) {}

    // Fails when the skin record is missing or its image cannot be decoded, and makeControl then
    // deletes the object. The window is created only after the image has loaded.
    bool create() { return skin_ && image_.load(skin_->image) && createWindow(0); }

    bool readProperty(int, rt::Value&) override { return false; }
    bool writeProperty(int, const rt::Value&) override { return false; }

protected:
    // Presses over the picture reach the window below it.
    bool passesPointerThrough() const override { return true; }
    // No repaint on enter or leave, since the picture has no hover look.
    void hoverChanged() override {}
    void draw(HDC dc, const RECT& size) override {
        // The whole image, from (0, 0) to its full size, is stretched over the client rectangle.
        image_.draw(dc, RECT{0, 0, image_.width(), image_.height()}, size);
    }

private:
    const PictureSkin* skin_;
    detail::SkinImage image_;
};

}  // namespace

const rt::ControlKind PictureEx{"PictureEx", detail::makeControl<SkinPicture>};

}  // namespace skin
