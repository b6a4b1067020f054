// A page_keys.h whose bits are written as shifts, which the writer of the
// page's constants cannot read: it must stop, not write a wrong constant.
#pragma once

namespace pcweb {

enum PageModifier : int {
    page_shift = 1 << 0,
    page_ctrl = 1 << 1,
};

enum class PageKeyEvent : int { down = 0, up = 1, all_up = 2 };

}  // namespace pcweb
