// The launcher's pictures, drawn here: the two program buttons' icons and
// the window's own.
#pragma once

#include <QIcon>

namespace runbay {

// A receiver with an arrow going into it.
QIcon LoaderIcon();
// A dish pointed at the sky.
QIcon SattuneIcon();
// The window and the About box: a receiver box with a star above.
QIcon RunbayIcon();

}  // namespace runbay
