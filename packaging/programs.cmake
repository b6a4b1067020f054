# What each program is called and what it is, for the packaging (desktop
# entry, AppStream, manual page) and for the game pages (their app manifests
# and link previews).
#
# Per program: the name shown, what it is in a few words, the desktop
# categories and search words, the AppStream description and what the
# content rating adds to the advertising all three show.
set(kelda_NAME "Kelda")
set(kelda_GENERIC_NAME "Reversi")
set(kelda_SUMMARY "Reversi against the computer, with hundreds of board variations")
set(kelda_CATEGORIES "Game;BoardGame;")
set(kelda_KEYWORDS "reversi;board;strategy;dos;")
set(kelda_DESCRIPTION
    "Kelda plays Reversi against you on a square board of 4 to 19 squares a side. Ten grid patterns block squares in a lattice or in the corners, and the computer looks ahead one to four moves."
    "It can show your legal moves, make your move for you, play both sides by itself, or play to lose. Everything is played with the keyboard, in the colours of an EGA screen or in black and white as on a CGA screen.")

set(lorim_NAME "Lorim")
set(lorim_GENERIC_NAME "Five in a row")
set(lorim_SUMMARY "Five in a row on a Go board against the computer")
set(lorim_CATEGORIES "Game;BoardGame;")
set(lorim_KEYWORDS "gomoku;five;row;go;board;strategy;dos;")
set(lorim_DESCRIPTION
    "Lorim plays five in a row against you on a Go board of 7 to 19 points a side: the first to place five stones in a line wins. Four grid patterns block points of the board, and in a variant the first to make four in a line loses."
    "The computer can take your turn or play both sides by itself. Everything is played with the keyboard, in the colours of an EGA screen or in black and white as on a CGA screen.")

set(skarn_NAME "Skarn")
set(skarn_GENERIC_NAME "Action game")
set(skarn_SUMMARY "Guide Kiro through falling mines to collect the hearts")
set(skarn_CATEGORIES "Game;ArcadeGame;")
set(skarn_KEYWORDS "mines;hearts;action;arcade;dos;")
set(skarn_CONTENT_ATTRIBUTES "    <content_attribute id=\"violence-cartoon\">mild</content_attribute>\n")
set(skarn_DESCRIPTION
    "Skarn is a one-screen action game: Kiro walks a walled field collecting hearts while mines drop onto it, either every second or after every move. Three hearts of the four finish a level, and every level drops more mines at a time."
    "Wipers sweep mines away for a while and dynamite blasts the mines around Kiro. One step onto a mine ends the game, and the best score of the session stays on show. Everything is played with the keyboard.")
