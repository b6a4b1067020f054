// One string literal per screen row; every row at most 78 characters.
#include "fiverow/texts.h"

namespace fiverow {

// From column 22 of row 24.
const char credit_text[] = "lorim, five in a row, by The PC Games Project";

// Rows 1 to 14, then rows 15 and 16 blank; the adapter question or the
// SPACE prompt follows on row 17.
const char notice_text[] =
    "                  lorim  -  five in a row on a Go board\n"
    "\n"
    "  lorim is freeware from The PC Games Project. Copy it for your friends,\n"
    "  put it on a bulletin board or a club disk: you are welcome to, provided\n"
    "  lorim, its picture file lorim.spr and these notes travel together and\n"
    "  unchanged, and nobody charges more than a disk and its postage cost.\n"
    "\n"
    "  Liked the game? Our program packs hold many more like it. Order one\n"
    "  with the form that comes up when you leave lorim; you pay only for\n"
    "  the disk and the stamps.\n"
    "\n"
    "  Just out: the Puzzle Pack, a dozen brain-teasers for young and old,\n"
    "  at $2.00 a disk.\n"
    "\n"
    "\n"
    "\n";

// 24 rows, each ended by a line feed; the SPACE prompt follows on row 25.
const char advertisement_text[] =
    "                  PROGRAM PACKS FROM THE PC GAMES PROJECT\n"
    "\n"
    "  Every pack is free software on one disk. The price pays for the disk\n"
    "  and for copying it, nothing more.\n"
    "\n"
    "  GAMES PACK 1                                              $2.00\n"
    "     kelda (Reversi), lorim (five in a row), skarn (falling mines)\n"
    "  GAMES PACK 2                                              $2.00\n"
    "     Card games, a maze runner and a crossword builder\n"
    "  PUZZLE PACK  -  new!                                      $2.00\n"
    "     Twelve brain-teasers: sliding tiles, pegs, codes and more\n"
    "  TOOLS PACK                                                $2.00\n"
    "     A file lister, a disk label printer and a note pad\n"
    "\n"
    "  Postage and packing: $1.00 per order, however many disks you ask for.\n"
    "  Packs come on 5.25\" or 3.5\" disks; please tell us which size you use.\n"
    "\n"
    "  Write to:\n"
    "     The PC Games Project\n"
    "     Freeware Street 1\n"
    "     Nowhere, NW1 0AA\n"
    "\n"
    "  When you leave lorim it shows an order form that you can print.\n"
    "\n";

// 25 rows, no line feed after the last. Name and address are typed from
// row 10; the fields are on rows 18 and 19; rows 22 to 25 are the label.
const char order_form_text[] =
    "                    THE PC GAMES PROJECT  -  ORDER FORM\n"
    "\n"
    "  Type your name and address below; Enter starts a new line and\n"
    "  Backspace rubs out. Then print the form with the Print Screen key.\n"
    "  ESC leaves the program; '!' shows the list of packs once more.\n"
    "  The address at the foot of the form fits an envelope: cut it out.\n"
    "\n"
    "  Name and address:\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "  Signed: _____________________   Disk size, 5.25\" or 3.5\": ________\n"
    "  Packs wanted: __________________________________   Total: $ _______\n"
    "\n"
    "  - - - - - - - - - - - - - - - cut along here - - - - - - - - - - - - -\n"
    "                         The PC Games Project\n"
    "                         Freeware Street 1\n"
    "                         Nowhere\n"
    "                         NW1 0AA";

}  // namespace fiverow
