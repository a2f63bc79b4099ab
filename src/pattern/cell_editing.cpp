/*
 * Turns editor keys into cursor moves and changes to the cell under the cursor. SubColumn chooses
 * the field: 0 the note, 1 the instrument, 2 the effect. EditCell counts digits through
 * CompletesEntry, edits the field, then steps the cursor down if the entry is finished. The digit
 * count lives on between calls, so cursor keys, played notes and a new edit step reset it. A note
 * byte holds the octave in its high four bits and the semitone, 0 to 11, in its low four.
 */
#include "pattern/cell_editing.h"

#include <algorithm>

#include "gui/event_codes.h"
#include "module/editor_state.h"
#include "pattern/pattern_view.h"

namespace {

constexpr int LastRow = 63;

PatternCell& CursorCell() {
    return SongCell(CurrentPattern, CurrentRow, CurrentChannel());
}

// In a song of more than four channels the cursor moves on past the tracks shown: the view
// moves a channel, and from the last channel round to the first (and back).
void MoveShownChannels(int step) {
    // With 6 channels last is 2: stepping right from there shows channels 0 to 3 with the cursor
    // on track 0, stepping left from 0 shows 2 to 5 with it on track 3. In between, CurrentTrack
    // stays at its edge and the channels slide beneath it.
    const int last = EditorChannels() - TrackCount;
    const int first = FirstShownChannel + step;
    if (first < 0) {
        FirstShownChannel = static_cast<uint8_t>(last);
        CurrentTrack = TrackCount - 1;
    } else if (first > last) {
        FirstShownChannel = 0;
        CurrentTrack = 0;
    } else {
        FirstShownChannel = static_cast<uint8_t>(first);
    }
    DrawPatternView();
}

void SetRow(int row) {
    const uint8_t before = CurrentRow;
    CurrentRow = static_cast<uint8_t>(row);
    if (CurrentRow != before) DrawPatternView();
}

bool IsDigit(uint16_t code) {
    return code >= '0' && code <= '9';
}

// Where the digits typed one after another went, and how many there were: the instrument
// number and the effect's parameter are complete with their second digit.
struct EntryPlace {
    uint8_t pattern;
    uint8_t row;
    // Holds the song channel from CurrentChannel, not CurrentTrack.
    uint8_t track;
    uint8_t subColumn;
    bool operator==(const EntryPlace&) const = default;
};
EntryPlace DigitPlace{};
int DigitsTyped = 0;

EntryPlace CursorPlace() {
    return {CurrentPattern, CurrentRow, static_cast<uint8_t>(CurrentChannel()), SubColumn};
}

// A key of the editing group completes the cell's entry: the octave digit of a note, the second
// digit in a row of an instrument number or an effect's parameter.
bool CompletesEntry(uint16_t code) {
    if (!IsDigit(code)) {
        DigitsTyped = 0;
        return false;
    }
    const EntryPlace here = CursorPlace();
    // A digit typed at another place starts a new count, so one digit in each of two cells does
    // not complete an entry.
    if (here != DigitPlace) DigitsTyped = 0;
    DigitPlace = here;
    ++DigitsTyped;
    // A note is finished by one octave digit, 0 to 7; its letter does not count, so the cursor
    // waits for the octave.
    const bool complete = SubColumn == 0 ? code <= '7' : DigitsTyped >= 2;
    if (complete) DigitsTyped = 0;
    return complete;
}

void EditNote(PatternCell& cell, uint16_t code) {
    if (code >= '0' && code <= '7') {
        // Typing 5 on E-3, which is 3 * 16 + 4 = 52, gives 5 * 16 + 4 = 84, E-5.
        cell.note = static_cast<uint8_t>((code - '0') * 16 + (cell.note & 15));
        DrawPatternView();
        return;
    }
    int semitone = -1;
    switch (code) {
        case 'A':
            semitone = 9;
            break;
        case 'B':
            semitone = 11;
            break;
        case 'C':
            semitone = 0;
            break;
        case 'D':
            semitone = 2;
            break;
        case 'E':
            semitone = 4;
            break;
        case 'F':
            semitone = 5;
            break;
        case 'G':
            semitone = 7;
            break;
        default:
            return;
    }
    // The octave is kept: G typed on E-3 (52) gives 48 + 7 = 55. On an empty cell A gives 9, then
    // 9 + 32 = 41, A-2.
    cell.note = static_cast<uint8_t>((cell.note & 0xF0) | semitone);
    // An empty cell or octave 0 gets octave 2, where most tunes live.
    if (cell.note < 16) cell.note = static_cast<uint8_t>(cell.note + 32);
    DrawPatternView();
}

void EditInstrument(PatternCell& cell, uint16_t code) {
    if (!IsDigit(code)) return;
    // Digits shift in from the right: 1 then 2 gives 12, and a further 5 gives 125 % 100 = 25. If
    // the result exceeds InstrumentCount, only the new digit stays.
    int v = (cell.instrument * 10 + (code - '0')) % 100;
    if (v > InstrumentCount) v %= 10;
    cell.instrument = static_cast<uint8_t>(v);
    DrawPatternView();
}

// Pushes digit d in at the right of parameter p and returns the new parameter, in the form the
// command keeps it: two hexadecimal digits, a slide in one half of the byte, or a plain decimal
// number.
uint8_t ShiftInDigit(uint8_t command, int p, int d) {
    if (command == EffectVibrato) {
        // The two hexadecimal digits scroll left like decimal ones.
        const int v = (p % 16) * 16 + d;
        // 0x12 and 3 give 0x23. A low digit of A to F would move up and pass 0x99, so 0x4B and 5
        // give just 5.
        return static_cast<uint8_t>(v > 0x99 ? d : v);
    }
    if (command == EffectVolumeSlide) {
        if ((p >> 4) != 0) {
            // An upward slide sits in the high four bits: 16 and 2 give x = 12, stored as 192; 16
            // and 8 give 18, cut to 8 and stored as 128. The low four bits are dropped.
            int x = ((p / 16) % 10) * 10 + d;
            if (x > 15) x %= 10;
            if (x == 0) x = 1;  // an upward slide never becomes a downward one
            return static_cast<uint8_t>(x * 16);
        }
        // A downward slide has only the low four bits, at most 15: 1 and 2 give 12, 1 and 8 give
        // 18, cut to 8.
        int x = ((p % 16) * 10 + d) % 100;
        if (x > 15) x %= 10;
        return static_cast<uint8_t>(x);
    }
    return static_cast<uint8_t>(((p % 100) * 10 + d) % 100);
}

// The cut at the end runs after letters too, since a new command inherits the old parameter: 0x99
// under vibrato is 153 and becomes 3 when S makes it a speed. For a speed, 6 then 7 makes 67,
// which leaves 7.
void EditEffect(PatternCell& cell, uint16_t code) {
    if (IsDigit(code)) {
        cell.effectParam = ShiftInDigit(cell.effectCommand, cell.effectParam, code - '0');
    } else {
        switch (code) {
            case 'B':
                cell.effectCommand = EffectPatternBreak;
                break;
            case 'I':
                cell.effectCommand = EffectVibrato;
                break;
            case 'J':
                cell.effectCommand = EffectPositionJump;
                break;
            case 'S':
                cell.effectCommand = EffectSetSpeed;
                break;
            case 'V':
                cell.effectCommand = EffectSetVolume;
                break;
            case '<':
                cell.effectCommand = EffectVolumeSlide;
                // The starting value fixes the direction, 1 for down and 16 for up, because
                // ShiftInDigit tells the two apart by the high four bits when digits follow.
                cell.effectParam = 1;
                break;
            case '>':
                cell.effectCommand = EffectVolumeSlide;
                cell.effectParam = 16;
                break;
            default:
                break;
        }
    }
    // Speeds, volumes and positions above 64 are cut to their last digit.
    if (cell.effectParam > 64 && cell.effectCommand != EffectVibrato &&
        cell.effectCommand != EffectVolumeSlide)
        cell.effectParam = static_cast<uint8_t>(cell.effectParam % 10);
    DrawPatternView();
}

}  // namespace

void MoveCursor(uint16_t code) {
    // Even a key that leaves the cursor where it is, such as Up on row 0, ends a half-typed
    // number.
    DigitsTyped = 0;
    switch (code) {
        case KeyHome:
            SetRow(0);
            break;
        case KeyUp:
            SetRow(CurrentRow > 0 ? CurrentRow - 1 : 0);
            break;
        case KeyPgUp:
            CurrentRow = static_cast<uint8_t>(CurrentRow > 3 ? CurrentRow - 4 : 0);
            DrawPatternView();
            break;
        case KeyEnd:
            SetRow(63);
            break;
        case KeyDown:
            SetRow(CurrentRow < 63 ? CurrentRow + 1 : 63);
            break;
        case KeyPgDn:
            // Moves four rows but stops at the end: 59 goes to 63, and so do 60 and above.
            CurrentRow = static_cast<uint8_t>(CurrentRow < 60 ? CurrentRow + 4 : 63);
            DrawPatternView();
            break;
        case KeyLeft:
            if (SubColumn == 0) {
                // Left from a note lands on the effect of the track before. Adding 3 modulo 4
                // steps back one track without going negative; a song of more than four channels
                // scrolls at the edge instead.
                SubColumn = 2;
                if (CurrentTrack == 0 && EditorChannels() > TrackCount)
                    MoveShownChannels(-1);
                else
                    CurrentTrack = static_cast<uint8_t>((CurrentTrack + 3) % TrackCount);
            } else {
                --SubColumn;
            }
            break;
        case KeyRight:
            if (SubColumn >= 2) {
                SubColumn = 0;
                if (CurrentTrack == TrackCount - 1 && EditorChannels() > TrackCount)
                    MoveShownChannels(1);
                else
                    CurrentTrack = static_cast<uint8_t>((CurrentTrack + 1) % TrackCount);
            } else {
                ++SubColumn;
            }
            break;
        default:
            break;
    }
}

void ClearField() {
    PatternCell& cell = CursorCell();
    if (SubColumn == 0) {
        cell.note = 0;
    } else if (SubColumn == 1) {
        cell.instrument = 0;
    } else {
        // Command and parameter go together: a parameter left under command 0 would still show in
        // the view.
        cell.effectCommand = 0;
        cell.effectParam = 0;
    }
    DrawPatternView();
}

void SharpenNote() {
    if (SubColumn != 0) return;
    PatternCell& cell = CursorCell();
    const int semitone = cell.note & 15;
    // C, D, F, G and A. E and B are left out, so the result is at most 10 and the octave bits stay
    // as they are.
    if (semitone == 0 || semitone == 2 || semitone == 5 || semitone == 7 || semitone == 9) {
        ++cell.note;
        DrawPatternView();
    }
}

void MinusKey() {
    PatternCell& cell = CursorCell();
    if (SubColumn == 0) {
        const int semitone = cell.note & 15;
        // The sharps; none of them is 0, so taking 1 away cannot borrow from the octave bits.
        if (semitone == 1 || semitone == 3 || semitone == 6 || semitone == 8 || semitone == 10) {
            --cell.note;
            DrawPatternView();
        }
    } else if (SubColumn == 2) {
        // The parameter stays as it was, unlike with the volume slide keys.
        cell.effectCommand = EffectPortamentoDown;
        DrawPatternView();
    }
}

void PlusKey() {
    if (SubColumn != 2) return;
    CursorCell().effectCommand = EffectPortamentoUp;
    DrawPatternView();
}

void EditCell(uint16_t code) {
    PatternCell& cell = CursorCell();
    // Counted before SetRow can move the cursor, because the count belongs to the place where the
    // digit was typed.
    const bool complete = CompletesEntry(code);
    if (SubColumn == 0) {
        EditNote(cell, code);
    } else if (SubColumn == 1) {
        EditInstrument(cell, code);
    } else {
        EditEffect(cell, code);
    }
    // With an edit step the cursor moves on to the next cell to fill; 0 keeps it in place.
    if (complete && EditStep > 0) SetRow(std::min(CurrentRow + EditStep, LastRow));
}

void EnterPlayedNote(uint8_t note, uint8_t instrument, int volume) {
    PatternCell& cell = CursorCell();
    cell.note = note;
    cell.instrument = instrument;
    // A negative volume leaves the cell's effect untouched.
    if (volume >= 0) {
        cell.effectCommand = EffectSetVolume;
        cell.effectParam = static_cast<uint8_t>(volume);
    }
    DigitsTyped = 0;
    DrawPatternView();
    if (EditStep > 0) SetRow(std::min(CurrentRow + EditStep, LastRow));
}

void SetEditStep(uint8_t rows) {
    EditStep = rows;
    DigitsTyped = 0;
}
