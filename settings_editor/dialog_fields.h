// What the item dialogs' fields have in common: number fields read the way
// the dialogs read numbers, and the name check on OK.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

class QComboBox;
class QDialog;
class QDialogButtonBox;
class QLineEdit;

namespace platform {
class Prompter;
}

namespace sattune {

// OK (the default button, so Enter presses it) and Cancel (which Escape
// presses too), wired to the dialog's accept and reject.
QDialogButtonBox* OkCancelButtons(QDialog* dialog);

// A text field named for the tests, starting at `text` (number fields at "0").
QLineEdit* MakeField(const char* objectName, const char* text = "0");

// The field's text as the dialogs read numbers ("$1F" is 31, "42 " is 0).
int32_t ReadNumber(const QLineEdit* field);

// The chosen entry of a drop-down list that also takes typed text: -1 when
// the text is not one of its entries.
int ListIndex(const QComboBox* list);

// The name check on OK. Names are stored as Latin-1, one byte a character,
// and `limit` counts those characters. A character Latin-1 cannot hold is
// refused with a message naming it (the field keeps the text as typed);
// otherwise the field shows the checked text. The accepted name as its
// Latin-1 bytes, or nothing when the dialog must stay open (the field then
// has the focus).
std::optional<std::string> AcceptName(QLineEdit* field, size_t limit, platform::Prompter& prompter);

// The field's first `limit` characters as Latin-1 bytes; nothing when one of
// them has no byte, so that no character is ever changed on the way.
std::optional<std::string> FieldName(const QLineEdit* field, size_t limit);

}  // namespace sattune
