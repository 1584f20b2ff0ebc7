// SPDX-License-Identifier: GPL-3.0-or-later
// The signature design being edited in the Signature Creator: the model `TSig`, the
// designer state beside it and the page's seven check marks, all as plain values that the
// page binds to and that the reader, the writer and the previews work on.
//
// The six elements of a signature (see designer/elements.h) each have an element number
// 1..6, which `Order` holds, and a style index 1..6, which selects their style fields.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace nimbalo {

// Six values addressed by style index 1..6; any other index throws std::out_of_range.
template <typename T>
class StyleArray {
 public:
  T& operator[](int styleIndex) { return items_.at(Slot(styleIndex)); }
  const T& operator[](int styleIndex) const { return items_.at(Slot(styleIndex)); }
  bool operator==(const StyleArray&) const = default;

 private:
  static std::size_t Slot(int styleIndex) {
    if (styleIndex < 1 || styleIndex > 6) throw std::out_of_range("style index out of range");
    return static_cast<std::size_t>(styleIndex - 1);
  }
  std::array<T, 6> items_{};
};

struct TStyleFlags {
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool Styled = false;  // the element carries the span with the four values below
  bool operator==(const TStyleFlags&) const = default;
};

struct TSig {
  // Element numbers in display order; position 0 is the top element. Numbers outside 1..6
  // stand for nothing.
  std::array<std::int32_t, 6> Order{1, 2, 3, 4, 5, 6};
  StyleArray<TStyleFlags> Styles;
  StyleArray<std::string> FontFamily;  // e.g. "Arial"
  StyleArray<std::string> FontSize;    // points as decimal text, e.g. "10"
  StyleArray<std::string> TextColor;   // colours are "RRGGBB", upper case, no "#"
  StyleArray<std::string> BackColor;
  std::string Alignment;          // "LEFT", "CENTER" or "RIGHT" inside the table cell
  std::string CellColor;          // background of the table cell
  std::string BorderColor;        // or empty
  std::string BorderWidth;        // pixels as decimal text; "0" is no border
  std::int32_t SoundForever = 0;  // 1: the sound repeats without end
  std::int32_t SoundMode = 0;     // 0 none, 1 automatic ("%AUTO%"), 2 the file SoundFile
  std::int32_t SoundLoops = 0;    // 0..999
  std::string SoundFile;          // full path

  bool operator==(const TSig&) const = default;
};

// What the Signature Creator keeps beside the model for the whole run.
struct TDesignerState {
  std::string PicturePath;       // full path of the picture above the elements; empty: none
  std::string TemplatePath;      // full path of the template loaded; empty: none
  bool TextMode = false;         // the design is a text template (set only by the reader)
  std::int32_t StyleTarget = 0;  // style index whose element menu was opened last

  bool operator==(const TDesignerState&) const = default;
};

// The page's check marks that belong to a design: the six elements and the separator.
// A new page starts with all of them checked.
struct ShownFlags {
  bool SigWeather = true;
  bool SigCookie = true;
  bool SigCreated = true;
  bool SigPerson1 = true;
  bool SigPerson2 = true;
  bool SigPerson3 = true;
  bool Seperator = true;

  // The check mark of an element by its element number; false outside 1..6.
  bool Shows(int elementNumber) const;
  // Sets the check mark of element 1..6; other numbers are ignored.
  void Set(int elementNumber, bool shown);

  bool operator==(const ShownFlags&) const = default;
};

// The page's alignment radio buttons.
enum class AlignmentChoice { Left, Center, Right };
// "LEFT", "CENTER" or "RIGHT".
std::string AlignmentText(AlignmentChoice choice);
// The radio button a loaded template checks: "CENTER", "RIGHT", and Left for anything else.
AlignmentChoice AlignmentOf(const std::string& alignment);

// The design of this run, kept across openings of the settings dialog.
extern TSig CurrentSig;
extern TDesignerState Designer;

// The empty design: default order, no styles, empty style, table and cell texts. The sound
// fields and the designer state are left alone.
void ResetSig(TSig& sig);
// The plain cell: white, no border.
void ResetCellStyle(TSig& sig);

}  // namespace nimbalo
