// The texts of kelda: the shell's notice, advertisement and order form, and
// the title and help pages.
#pragma once

namespace reversi {

extern const char notice_text[];
extern const char advertisement_text[];
extern const char order_form_text[];
extern const char title_text[];
extern const char play_keys_text[];
extern const char rules_text[];
extern const char author_credit[];

}  // namespace reversi
