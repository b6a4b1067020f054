// The texts of skarn: the title screen's instructions and legend, the
// credit line, and the notice, advertisement and order form of the shell.
#pragma once

namespace mines {

extern const char title_text[];
extern const char legend_text[];
extern const char credit_text[];
extern const char notice_text[];
extern const char advertisement_text[];
extern const char order_form_text[];

}  // namespace mines
