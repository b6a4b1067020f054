// The program's own texts: the shell's notice, advertisement and order
// form, and the title and help pages.
#include "reversi/texts.h"

namespace reversi {

// 16 line feeds: rows 15 and 16 stay blank and the adapter question follows
// on row 17.
const char notice_text[] =
    "                  KELDA - Reversi with hundreds of variations\n"
    "\n"
    "  KELDA is free software from The PC Games Project. You may copy it and\n"
    "  give it away as often as you like, provided that the program and its\n"
    "  picture file kelda.spr are passed on together and unchanged, and that\n"
    "  nothing is charged beyond the cost of the disk.\n"
    "\n"
    "  If you enjoy KELDA, why not order one of our program packs? Each pack is\n"
    "  a disk full of games and tools for your PC. The next screen lists them,\n"
    "  and an order form appears when you leave the program.\n"
    "\n"
    "  NEW: LORIM, five-in-a-row on a full Go board, with four grid patterns and\n"
    "  a variant in which four in a line loses. Yours for a nominal 2.00 on\n"
    "  disk, postage included.\n"
    "\n"
    "\n";

// 24 line feeds, the last at the very end: the SPACE prompt follows on
// row 25.
const char advertisement_text[] =
    "                  THE PC GAMES PROJECT - FREE SOFTWARE PACKS\n"
    "\n"
    "  Every pack is free software. You pay only for the disk, the copying and\n"
    "  the postage, so each one costs the same small amount.\n"
    "\n"
    "  PACK 1 - BOARD GAMES: KELDA (Reversi with grid patterns), LORIM\n"
    "           (five-in-a-row on a Go board) and a draughts trainer.    2.00\n"
    "  PACK 2 - ACTION: SKARN (falling mines) and two maze games.        2.00\n"
    "  PACK 3 - TOOLS: a sprite editor, a tune maker, a disk catalogue   2.00\n"
    "  PACK 4 - ALL THREE PACKS on one disk.                             5.00\n"
    "\n"
    "  Every pack comes on a 5.25 inch or a 3.5 inch disk: say which you need.\n"
    "  Postage: add 0.50 per order, whatever the number of packs.\n"
    "\n"
    "  Print the order form that appears when you leave the program, fill it\n"
    "  in and send it to:\n"
    "\n"
    "                 The PC Games Project\n"
    "                 Freeware Street 1\n"
    "                 Nowhere\n"
    "\n"
    "  Please allow a few weeks for delivery. Copies made by friends are just\n"
    "  as welcome: pass the program on!\n"
    "\n";

// 24 line feeds and none after the last row. The caption stands on row 8,
// typing starts on row 10, the fields are on rows 18 and 19 and the label
// to cut out on rows 22 to 25.
const char order_form_text[] =
    "                     ORDER FORM - THE PC GAMES PROJECT\n"
    "\n"
    "  Type your name and address in the space below: Enter starts a new line\n"
    "  and Backspace rubs out. Then print this screen with the Print Screen key\n"
    "  (Shift and PrtSc on some keyboards) and post it to the address below.\n"
    "  Press ESC to leave the program, or '!' to see the advertisement again.\n"
    "\n"
    "  NAME AND ADDRESS:\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "  Signature: ____________________   Disk size (5.25 or 3.5): ______\n"
    "  Packs required: ________________   Total amount: ______\n"
    "\n"
    "  - - - - - - - - - - - - - - - - cut here - - - - - - - - - - - - - - - -\n"
    "                          The PC Games Project\n"
    "                          Order Department\n"
    "                          Freeware Street 1\n"
    "                          Nowhere";

// Written from column 28 of row 3; the banner is followed by three blank
// rows.
const char title_text[] =
    "+    V U R I V    +\n"
    "\n"
    "\n"
    "\n"
    "        KELDA is based on the good old REVERSI game, but with hundreds\n"
    "      of variations! For more HELP and rules, hit the F10 key NOW, or\n"
    "      during play.\n"
    "        Hit the F1 key NOW to select various grid-patterns on board, or\n"
    "      hit '+' and '-' to change board size, or try F2 for play to lose!\n";

// Follows the title text on row 12, and starts help page 2 on row 3.
const char play_keys_text[] =
    "        When playing, move your cursor by using the numbers around the\n"
    "      '5' on the numeric keypad and hit RETURN to place your piece.\n"
    "        Other commands DURING PLAY:-\n"
    "         ESC - Abort back to main menu.\n"
    "         F1  - Show moves, or PASS if none.  \n"
    "         F2  - Make me take your go.\n"
    "         F3  - Auto-play. (SPACE ends)        F4  - Change IQ level.\n"
    "\n";

// Help page 1, rows 3 to 20, inside the border.
const char rules_text[] =
    "        Reversi is traditionally played on a board of 8 by 8 squares,\n"
    "      with square A1 at the bottom left and H8 at the top right. KELDA\n"
    "      lets you change the size of the board from 4 up to 19 squares.\n"
    "        The object is to capture your opponent's pieces by enclosing\n"
    "      them between two of your own in a diagonal, horizontal or vertical\n"
    "      line. For example, with your piece on C5 and mine on C4, your move\n"
    "      on C3 captures C4. F1 shows the moves you can make, and F3 gives\n"
    "      you an automatic demonstration game.\n"
    "        A move is legal only if it captures at least one piece. A side\n"
    "      with no legal move must pass, using F1. The game ends when neither\n"
    "      side can move, and the bigger score wins - unless you chose play\n"
    "      to lose, when the smaller one does.\n"
    "        Hint: early in the game the edges and corners matter much more\n"
    "      than the score.\n"
    "        If you enjoy KELDA, ask for the full edition on the order form\n"
    "      when you leave the program. It adds more grid patterns, a faster\n"
    "      and stronger computer player, saved games, and a printed guide\n"
    "      to the strategy of the game.\n";

// Shown on row 4 of the title screen after '!'.
const char author_credit[] = "KELDA, free software by The PC Games Project";

}  // namespace reversi
