// The help pages: sixteen pages of reference lines in a ring, paged with a choice bar, and our
// own pages of the newer keys after them.
#include "shell/help_screens.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "gui/dialogs.h"
#include "gui/font.h"
#include "gui/input_events.h"
#include "gui/modal.h"
#include "gui/widgets.h"

namespace {

// The sixteen reference pages, then the pages of the newer keys: "Next" from page 15 goes on
// to them and from the last of them back to page 0, while "Previous" on page 0 still shows
// page 15, as it did before they came.
constexpr int ReferencePageCount = 16;
// The browser build has one page more: the keys the browser and the desktop take.
#ifdef __EMSCRIPTEN__
constexpr int PageCount = 21;
#else
// Pages are numbered 0 to 19 here: the sixteen reference pages, then four of newer keys (16 to
// 19). The count is also the size of PageTitles, so a title too many does not compile, but a title
// too few compiles and leaves the last page's caption empty. A new page needs this count, a title
// and its lines changed together; lines with a page number past the count are never drawn.
constexpr int PageCount = 20;
#endif
// The left edge of every help line in screen pixels, not relative to the window: 4 right of the
// panel that DrawPage puts at x 68. Moving the window or the panel means moving this too.
constexpr int16_t LineX = 72;

// One line of help text and the place it belongs to. It stays a plain aggregate, so the table
// below is built at compile time, and its braces follow the order of the fields here.
struct HelpLine {
    // Index into PageTitles, counted from 0: the number noted beside each title there, so 16 is
    // the seventeenth page.
    uint8_t page;
    // Screen row given to DrawText as it stands. Lines on one page are at least 8 apart so that
    // they do not run into each other. The last row in use is 144, since the panel ends at 52 +
    // 100 = 152 and the choice bar comes at 156.
    uint8_t y;
    // A view, not a copy: it must point at text that outlives the table, as the string literals
    // below do. Leading spaces in the text make the indentation, because all lines start at the
    // same x.
    std::string_view text;
};

// clang-format off
constexpr std::array<std::string_view, PageCount> PageTitles = {
    "< COMMANDES GENERALES >",          //  0
    "< COMMANDES GENERALES >",          //  1
    "< COMMANDES DE L'EDITEUR >",       //  2
    "< COMMANDES DE L'EDITEUR >",       //  3
    "< COMMANDES DE L'EDITEUR >",       //  4
    "< COMMANDES DE L'EDITEUR >",       //  5
    "< LES INSTRUMENTS (SAMPLES) >",    //  6
    "< LES INSTRUMENTS (SAMPLES) >",    //  7
    "< LES INSTRUMENTS (SAMPLES) >",    //  8
    "< LE FORMAT MOD >",                //  9
    "< LE FORMAT MOD >",                // 10
    "< LE FORMAT MOD >",                // 11
    "< LES EFFETS AMIGA (CMD) >",       // 12
    "< LES EFFETS AMIGA (CMD) >",       // 13
    "< LE FORMAT MOD >",                // 14
    "",                                 // 15
    "< AUTRES COMMANDES DE L'EDITEUR >", // 16
    "< AUTRES COMMANDES DES SAMPLES >", // 17
    "< COMPOSER EN JOUANT >",           // 18
    "< PLAYING THE KEYS >",             // 19
#ifdef __EMSCRIPTEN__
    "< IN THE BROWSER >",               // 20
#endif
};

// The size is deduced, so a line can be added without counting. DrawPage picks lines by their page
// number, so the grouping by page only helps the reader. Nothing ties these texts to the key
// tables in main_loop.cpp: when a key changes there, its line here has to be changed by hand.
constexpr std::array HelpLines = std::to_array<HelpLine>({
    { 0,  64, "<F2>/<F3> SAVE/LOAD THE MODULE"},
    { 0,  72, "        PRESS <F10> TO SELECT MASK"},
    { 0,  88, "<F4>    PLAY THE CURRENT MODULE"},
    { 0, 104, "<F5>    PLAY THE CURRENT PATTERN"},
    { 0, 120, "<Alt-X> QUIT ORVANE"},
    { 1,  64, "<xx[-]xx[+]xx> SEQUENCE : ORDRE DES PATTERNS"},
    { 1,  80, "  POUR MODIFIER LE TITRE DU MODULE :"},
    { 1,  88, "CLIQUEZ SUR LE NOM COURANT (MODULE NAME : )"},
    { 1, 104, "[NEW] CREE UN NOUVEAU PATTERN"},
    { 1, 120, "[DEL] SUPPRIMME LE PATTERN COURANT"},
    { 1, 136, "<POSITION xx> INDIQUE LA POSITION COURANTE"},
    { 1, 144, "              DANS LE PATTERN."},
    { 2,  64, "DEPLACEZ LE CURSEUR BLEU SUR UNE PISTE:"},
    { 2,  72, "IL Y A 3 POSITIONS PAR PISTE:"},
    { 2,  88, "- LA NOTE:"},
    { 2, 104, "   <NOTE> (# OU -) <OCTAVE> (1-4)"},
    { 2, 116, "NOTES = C,C#,D,D#,E,F,F#,G,G#,A,A#,B"},
    { 2, 128, "- L'INSTRUMENT"},
    { 2, 136, "ENTREZ LE NUMERO DE L'INSTRUMENT <32"},
    { 2, 144, "(=0 POUR UTILISER L'INSTRUMENT PRECEDENT.)"},
    { 3,  64, "- LES EFFETS:"},
    { 3,  80, "+/- xxx : VARIATION DE FREQUENCE +/- xxx"},
    { 3,  96, "<V> xxx : SET VOLUME xxx"},
    { 3, 112, "<B>     : PATTERN BREAK"},
    { 3, 128, "<S> xxx : SET SPEED (01h..1Fh,DEFAULT=06)"},
    { 3, 144, "<J> xxx : JUMP TO POSITION xxx"},
    { 4,  72, "<I> xy  : VIBRATO ( X=SPEED, Y=LEVEL )"},
    { 4,  88, " > < x  : VOLUME SLIDE +-X"},
    { 4, 144, "<SPACE> REMET A ZERO UNE VALEUR"},
    { 5,  64, "COMMANDES DE BLOC:"},
    { 5,  80, "<CTRL - KB> MARQUAGE DEBUT DE BLOC"},
    { 5,  88, "<CTRL - KK> MARQUAGE FIN DE BLOC"},
    { 5,  96, "<CTRL - KC> COPIE DE BLOC"},
    { 5, 104, "<CTRL - KH> PLUS DE BLOC"},
    { 5, 112, "LE BLOC APPARAIT EN VERT SUR LA PISTE"},
    { 5, 128, "<CTRL - Y> SUPPRIMME UNE LIGNE"},
    { 6,  64, "<PREV> <NEXT> POUR CHOISIR UN INSTRUMENT"},
    { 6,  80, "LES 2 ASCENSEURS SERVENT A SE DEPLACER ET"},
    { 6,  88, "A ZOOMER DANS L'INSTRUMENT COURANT."},
    { 6, 104, "QUAND L'INSTRUMENT JOUE EST TERMINE, IL PEUT"},
    { 6, 112, "SE REPETER (STRINGS) -> REPEAT FROM xx TO xx"},
    { 6, 120, "CECI CORREPOND A LA PARTIE EN BLEU CLAIR"},
    { 6, 128, "SUR LA COURBE DU SAMPLE : POUR MODIFIER :"},
    { 6, 136, "  CLIQUEZ SUR LA PARTIE DU SAMPLE A REPETER"},
    { 7,  64, "<TEST> <ALT-F5>  PERMET DE TESTER LE SAMPLE"},
    { 7,  80, "<VOLUME> DEFINI LE VOLUME AVEC LEQUEL LE"},
    { 7,  88, "    SAMPLE SERA JOUE SI AUCUN EFFET VOL xxx"},
    { 7,  96, "    N'EST UTILISE EN MEME TEMPS QUE LA NOTE."},
    { 8,  64, "<ALT F2> <ALT F3> [SMP SAVE] [SMP LOAD]"},
    { 8,  72, "SAUVE/CHARGE L'INSTRUMENT COURANT DANS UN"},
    { 8,  80, "FICHIER .VOC OU .SMP"},
    { 8,  88, "  <F10> POUR CHANGER L'EXTENSION (=FORMAT)"},
    { 8, 104, "<ALT F4> [BANK]"},
    { 8, 112, "  PERMET DE CHOISIR UN INSTRUMENT PARMI"},
    { 8, 120, "TOUS LES SAMPLES SE TROUVANT DANS LE"},
    { 8, 128, "REPERTOIRE COURANT"},
    { 8, 136, "(UTILISEZ ALT-F3 POUR CHANGER DE REPERTOIRE)"},
    { 8, 144, "<RETURN> <1-4> TESTER  /  <F3> CHARGER"},
    { 9,  64, "- HEADER -   (952 BYTES)"},
    { 9,  80, "+0000H : NOM DU MODULE  (20 CARACTERES)"},
    { 9,  96, "+0014H : A REPETER POUR 31 INSTRUMENTS :"},
    { 9, 104, "   NOM DE L'INSTRUMENT       : 22 CARACTERES"},
    { 9, 112, "   LONGUEUR DE L'INSTRUMENT  :  1 WORD"},
    { 9, 120, "   VOLUME DE L'INSTRUMENT    :  1 WORD 0-64"},
    { 9, 128, "   REPEAT START              :  1 WORD"},
    { 9, 136, "   REPEAT END                :  1 WORD"},
    { 9, 144, "                          = 31*30 BYTES"},
    {10,  64, "+03B6H : NOMBRE DE PATTERNS A JOUER : 1 BYTE"},
    {10,  80, "+03B7H : RESERVE ( SOUVENT 78H )    : 1 BYTE"},
    {10,  96, "- SEQUENCE - (128 BYTES)"},
    {10, 112, "+03B8H : ORDRE DES PATTERNS A JOUER (99=FIN)"},
    {10, 128, "+0438H : 4 BYTES : \"M.K.\""},
    {10, 136, "(SIGNATURE DES CREATEURS DU FORMAT)"},
    {10, 144, "    CECI INDIQUE 31 INSTRUMENTS"},
    {11,  64, "- LA PARTITION - (NUM_PATTERNS*1024 BYTES)"},
    {11,  80, "+043CH : REPETER POUR CHAQUE PATTERN :"},
    {11,  88, "  REPETER POUR 64 LIGNES PAR PATTERN :"},
    {11,  96, "    REPETER POUR LES 4 PISTES : 4 BYTES B0,B1,B2,B3:"},
    {11, 112, "  NOTE  : B0<<8+B1 = PERIODE AMIGA ( C-2 = 358h )"},
    {11, 120, "  INSTR : B0 AND F0+B2>>4 NOUVEL INSTRUMENT SI > 0"},
    {11, 128, "  CMD   : B2 AND 0F = COMMANDE (VOIR PAGE SUIVANTE)"},
    {11, 136, "  PARAM : B3 = PARAMETRE DE LA COMMANDE"},
    {12,  64, "VALEURS DE CMD : ( * = NON DISPONIBLE )"},
    {12,  80, ".00H : PAS D'EFFET"},
    {12,  88, ".01H : PORTAMENTO UP  : INC(FREQUENCY,PARAM)"},
    {12,  96, ".02H : PORTAMENTO DOWN: DEC(FREQUENCY,PARAM)"},
    {12, 104, "*03H : TONE-PORTAMENTO"},
    {12, 112, "*04H : VIBRATO"},
    {12, 120, " 0AH : VOLUME SLIDE"},
    {12, 128, ".0BH : POSITION JUMP : PARAM = NEW POSITION"},
    {12, 136, ".0CH : SET VOLUME    : PARAM = NEW VOLUME"},
    {12, 144, ".0DH : PATTERN BREAK"},
    {13,  72, "*0EH : SET FILTER    : 1 = OFF / 0 = ON"},
    {13,  80, ".0FH : SET SPEED     : PARAM = NEW SPEED"},
    {14,  64, "- LES SAMPLES -"},
    {14,  80, "+043CH+(NUM_PATTERNS)*400H"},
    {14,  96, "  LES SAMPLES DES 31 INSTRUMENTS SE SUIVENT"},
    {14, 104, "LEUR TAILLE EST INSCRITE DANS LE HEADER."},
    {16,  64, "<CTRL-Z> UNDO THE LAST CHANGE  <CTRL-R> REDO"},
    {16,  72, "<ALT-0>..<ALT-9> EDIT STEP: ROWS THE CURSOR"},
    {16,  80, "        GOES DOWN AFTER EACH WHOLE ENTRY"},
    {16,  88, "<ALT-P> NOTE PREVIEW ON/OFF"},
    {16,  96, "<CTRL-KU>/<CTRL-KD> BLOCK   SEMITONE UP/DOWN"},
    {16, 104, "<ALT-Q>/<ALT-A>     TRACK   SEMITONE UP/DOWN"},
    {16, 112, "<CTRL-Q>/<CTRL-A>   PATTERN SEMITONE UP/DOWN"},
    {16, 120, "<ALT-C>/<ALT-V>     COPY/PASTE THE TRACK"},
    {16, 128, "<CTRL-C>/<CTRL-V>   COPY/PASTE THE PATTERN"},
    {16, 136, "                    (FROM THE CURSOR'S ROW)"},
    {16, 144, "<SHIFT-F4>/<SHIFT-F5> LOOP SONG/PATTERN"},
    {17,  64, "<ALT-W> WRITE THE SONG TO A .WAV FILE"},
    {17,  80, "DRAG WITH THE RIGHT BUTTON ON THE SAMPLE"},
    {17,  88, "  TO SELECT A RANGE, THEN <CTRL-S> AND:"},
    {17, 104, "  <X> CUT       <C> COPY      <V> PASTE"},
    {17, 112, "  <K> CROP      <R> REVERSE"},
    {17, 120, "  <I> FADE IN   <O> FADE OUT  <N> NORMALISE"},
    {17, 136, "<CTRL-LEFT>/<CTRL-RIGHT> 4 CHANNELS ON/BACK"},
    {17, 144, "<ALT-N> THE SONG'S NUMBER OF CHANNELS"},
    {18,  64, "<CTRL-F4>/<CTRL-F5> PLAY SONG/PATTERN ROUND"},
    {18,  72, "    WHILE YOU EDIT; <ESC> OR THE KEY STOPS"},
    {18,  80, "<CTRL-F7> FOLLOW ON/OFF  <CTRL-F6> RECORD"},
    {18,  88, "  RECORD: <A>..<G> TO THE PLAYING ROW,"},
    {18,  96, "  <1>..<7> THEIR OCTAVE"},
    {18, 104, "<ALT-M> MUTE TRACK  <ALT-S> SOLO TRACK"},
    {18, 112, "<INS> INSERT ROW  <SHIFT-INS> IN ALL 4"},
    {18, 120, "<SHIFT-DEL> DELETE THE ROW IN ALL 4"},
    {18, 128, "<ALT-L> BLOCK VOLUME SCALE (PERCENT)"},
    {18, 136, "<ALT-I> INTERPOLATE THE BLOCK'S PARAMETER"},
    {18, 144, "<CTRL-F8>/<CTRL-F9> FINETUNE DOWN/UP"},
    {19,  64, "<ALT-K> PIANO KEYS ON/OFF (NOTE COLUMN)"},
    {19,  72, " Z S X D C V G B H N J M : THE BASE OCTAVE"},
    {19,  80, " Q 2 W 3 E R 5 T 6 Y 7 U : THE OCTAVE ABOVE"},
    {19,  88, " A KEY ENTERS ITS NOTE AT THE CURSOR"},
    {19,  96, "<ALT-U>/<ALT-J> BASE OCTAVE UP/DOWN"},
    {19, 104, "<ALT-Y>/<ALT-H> NEXT/PREVIOUS INSTRUMENT"},
    {19, 112, "SONG STOPPED: A HELD KEY SOUNDS TILL LET GO"},
    {19, 120, " (IN THE SAMPLE TEST TOO, OVER 2 OCTAVES)"},
    {19, 128, "<ALT-D> MIDI IN: EVERY PORT, ONE PORT, OFF"},
    {19, 136, " AND VELOCITY AS A SET VOLUME EFFECT"},
    {19, 144, "THESE SETTINGS ARE KEPT FROM RUN TO RUN"},
#ifdef __EMSCRIPTEN__
    {20,  64, "THE DESKTOP TAKES THE ALT-F KEYS, SO HERE"},
    {20,  72, "<CTRL-SHIFT-F1>..<F10> ARE <ALT-F1>..<F10>:"},
    {20,  80, "  <CTRL-SHIFT-F2>/<F3> SAVE/LOAD A SAMPLE"},
    {20,  88, "  <CTRL-SHIFT-F4> BANK  <CTRL-SHIFT-F5> TEST"},
    {20, 104, "<ALT-ENTER> FULL SCREEN: THERE EVERY KEY"},
    {20, 112, "  COMES TO ORVANE (CTRL-W, ALT-F4 TOO),"},
    {20, 120, "  HOLD <ESC> TO LEAVE IT"},
    {20, 136, "THE PAGE WARNS BEFORE UNSAVED WORK IS LOST"},
    {20, 144, "<CTRL-F4> IN A TAB CLOSES IT: FULL SCREEN"},
#endif
});
// clang-format on

void DrawPage(int page) {
    // The panel's face wipes the page before.
    DrawButton(68, 52, 184, 100, false, PageTitles[static_cast<size_t>(page)]);
    // The whole table is gone through for each page, so a page's lines need not stand together,
    // and a page without lines shows just its panel and title. The text has to come after
    // DrawButton, whose face would paint over it.
    for (const HelpLine& line : HelpLines)
        if (line.page == page) DrawText(LineX, line.y, line.text);
}

}  // namespace

// Runs its own loop inside the command that called it and returns only when the user leaves. The
// window object lives until the end of the function, and its going out of scope is what closes the
// window.
void ShowHelp() {
    // Some lines run past the window's right edge: the whole picture comes back on closing.
    WindowScope window(64, 40, 192, 128, "ORVANE HELP", true);
    // Local, so help opens on the first page each time. Both steps below keep it from 0 to
    // PageCount - 1, which DrawPage relies on: it indexes PageTitles without a check of its own.
    int page = 0;
    for (;;) {
        DrawPage(page);
        // The click that chose the last step may still be held. Waiting for its release keeps one
        // press from counting as several choices and running through the pages; the new page is
        // already drawn while it waits.
        WaitMouseRelease();
        // The tests below take the choices as numbered from 1 in the order of this text: Next is
        // 1, Previous is 2. Reordering the words means changing those tests as well.
        const uint8_t choice = ChooseFromBar(104, 156, "Next|Previous|eXit");
        if (choice == 1) {
            // Goes through all pages and wraps at the end: 15 gives 16, and with 20 pages 19 gives
            // 20 % 20 = 0.
            page = (page + 1) % PageCount;
        } else if (choice == 2) {
            // Not the mirror of Next: from 0 it goes to 15, not to the last page, so the newer
            // pages are reached only by going forward. Inside them it steps back as usual, 17 to
            // 16 to 15. Page 0 is tested first because 0 - 1 would be a negative index.
            page = page == 0 ? ReferencePageCount - 1 : page - 1;
        } else {
            // Takes eXit and whatever else is neither 1 nor 2, so an unexpected answer closes the
            // help rather than staying in the loop.
            break;
        }
    }
    // The click on the bar must end before the main loop reads events again, or the button could
    // still be down over a control of the main screen. The help window is still open during this
    // wait.
    WaitMouseRelease();
}
