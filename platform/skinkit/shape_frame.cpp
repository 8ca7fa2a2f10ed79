// ShapeframeEx: marks a part of the window's artwork (which draws it); no window, no properties.
#include "platform/skinkit/skinkit.h"

namespace skin {

namespace {

class ShapeFrame final : public rt::Control {
public:
    bool readProperty(int, rt::Value&) override { return false; }
    bool writeProperty(int, const rt::Value&) override { return false; }
};

rt::Control* makeShapeFrame(const rt::ControlSite&) {
    return new ShapeFrame;
}

}  // namespace

const rt::ControlKind ShapeframeEx{"ShapeframeEx", makeShapeFrame};

}  // namespace skin
