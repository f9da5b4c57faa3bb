// The pictures of the database editor, drawn by the program: the toolbar's
// buttons, the ball that marks satellites and transponders with services,
// and the channel pictures (skipped, locked, scrambled and their mixes).
#pragma once

#include <QIcon>
#include <QPixmap>

namespace dabra {

enum class ToolPicture { New, Open, Save, Cut, Copy, Paste, Print, About };

QIcon DrawToolPicture(ToolPicture picture);

// 13 by 13: index 0 blank, 1 the green ball.
QPixmap DrawBallPicture(int index);

// 27 by 15, by channel icon: 1 skipped (a cross) + 2 locked (a key) +
// 4 scrambled (a dollar sign); 0 is blank.
QPixmap DrawChannelPicture(int icon);

}  // namespace dabra
