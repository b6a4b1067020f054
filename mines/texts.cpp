// The texts of skarn: the title screen's instructions and legend, the
// credit line, and the notice, advertisement and order form of the shell.
// One string literal per screen row.
#include "mines/texts.h"

namespace mines {

// Written from column 24 of row 4; each line break starts at column 1.
const char title_text[] =
    "+   Z I R I Z   I I   +\n"
    "\n"
    "\n"
    "\n"
    "     Guide Kiro through the falling mines to collect the hearts.\n"
    "     Collect wipers to temporarily counteract the mines, or use dynamite\n"
    "     to blast your way through. You need only collect 3 out of 4 hearts, so\n"
    "     plan your route carefully! On completing a screen, you advance to a\n"
    "     higher level. To move, use the keys around the '5' key on the keypad\n"
    "     to move in a vertical, horizontal or diagonal direction.\n"
    "       Hit 'd' during play to use a stick of dynamite. Hit the F1 key NOW\n"
    "     to select Mines/second (Action) or Mines/move (Strategy) modes.\n"
    "\n"
    "\n"
    "         Hit SPACE to play, ESC to Exit.";

const char legend_text[] = "Kiro      Mine      Wiper   Dynamite    Hearts";

// Exactly 48 characters, from column 20 of row 1.
const char credit_text[] = "skarn - falling mines - by The PC Games Project.";

// Rows 1 to 14, then rows 15 and 16 blank; the adapter question or the
// SPACE prompt follows on row 17.
const char notice_text[] =
    "                     skarn  -  the falling-mines game\n"
    "\n"
    "  skarn is free software from The PC Games Project. You may copy it and\n"
    "  give it away as often as you like, as long as the program, its picture\n"
    "  file skarn.spr and these screens are passed on together and unchanged,\n"
    "  and nobody is asked to pay more than the cost of a disk and postage.\n"
    "\n"
    "  If you enjoy it, why not order one of our program packs? Each pack is a\n"
    "  disk full of small games and handy tools for the PC, sent to you for a\n"
    "  nominal charge that covers only the disk and the postage.\n"
    "\n"
    "  NEW: the Puzzle Pack, twelve brain-teasers for the whole family, is out\n"
    "  now for just $2.00 a disk.\n"
    "\n"
    "\n"
    "\n";

// 24 rows, each ended by a line feed; the SPACE prompt follows on row 25.
const char advertisement_text[] =
    "                    THE PC GAMES PROJECT  -  PROGRAM PACKS\n"
    "\n"
    "  All our packs are free software. We ask only a nominal price for the\n"
    "  disk and the work of copying it.\n"
    "\n"
    "  GAMES PACK 1 ........................................... $2.00\n"
    "     kelda (Reversi), lorim (five in a row) and skarn (falling mines).\n"
    "\n"
    "  GAMES PACK 2 ........................................... $2.00\n"
    "     Card games, a maze runner and a crossword builder.\n"
    "\n"
    "  PUZZLE PACK (NEW!) ..................................... $2.00\n"
    "     Twelve brain-teasers: sliding tiles, pegs, codes and more.\n"
    "\n"
    "  TOOLS PACK ............................................. $2.00\n"
    "     A file lister, a disk label printer and a simple note pad.\n"
    "\n"
    "  Postage: add $1.00 per order, whatever the number of disks.\n"
    "  Every pack comes on a 5.25\" or a 3.5\" disk: say which you need.\n"
    "\n"
    "  Send your order to:  The PC Games Project, Freeware Street 1,\n"
    "                       Nowhere, NW1 0AA\n"
    "\n"
    "  The order form at the end of the program can be printed for you.\n";

// 25 rows, no line feed after the last. Name and address are typed from
// row 10; the fields are on rows 18 and 19; rows 22 to 25 are the label.
const char order_form_text[] =
    "                 ORDER FORM  -  THE PC GAMES PROJECT\n"
    "\n"
    "  Type your name and address in the space below, then print this form\n"
    "  with the Print Screen key (Shift-PrtSc on older keyboards).\n"
    "  Press ESC when you are done, or '!' to see the list of packs again.\n"
    "  Cut out the address at the bottom and use it as your envelope label.\n"
    "\n"
    "  Your name and address:\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "  Signature: ____________________   Disk size (5.25\" or 3.5\"): ______\n"
    "  Packs required: _______________________________   Total: $ ______\n"
    "\n"
    "  ------------------------------ cut here ------------------------------\n"
    "                    The PC Games Project\n"
    "                    Freeware Street 1\n"
    "                    Nowhere\n"
    "                    NW1 0AA";

}  // namespace mines
