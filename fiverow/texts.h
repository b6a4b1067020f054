// The texts of lorim that are its own wording: the credit line of the title
// screen and the notice, advertisement and order form of the shell.
#pragma once

namespace fiverow {

extern const char credit_text[];
extern const char notice_text[];
extern const char advertisement_text[];
extern const char order_form_text[];

}  // namespace fiverow
