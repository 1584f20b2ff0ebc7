// SPDX-License-Identifier: GPL-3.0-or-later
// The six elements a designed signature is made of.
#pragma once

namespace nimbalo {

struct SigElement {
  int Number;               // what TSig::Order holds
  const char* Placeholder;  // filled by the signature generator
  const char* Marker;       // the comment line before the element's line in an HTML template
  int StyleIndex;           // selects the element's style fields
  const char* OrderName;    // the element's entry in the order dialog
};

// The element of number 1..6; nullptr for any other number.
const SigElement* ElementByNumber(int number);
// The element of style index 1..6; nullptr for any other index.
const SigElement* ElementByStyleIndex(int styleIndex);

}  // namespace nimbalo
