// The editor's pictures, drawn at start-up rather than shipped as files:
// the tool bar buttons and the state pictures of the channel rows.
#pragma once

#include <QIcon>

namespace sattune {

enum class Picture { New, Open, Save, Download, Upload, Tv, Radio };

QIcon DrawPicture(Picture picture);

}  // namespace sattune
