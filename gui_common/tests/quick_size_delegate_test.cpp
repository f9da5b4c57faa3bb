// The quick measure of list items against the style's own: never narrower
// (a name would be cut), and only the kerning of a few pairs wider.
#include "gui_common/quick_size_delegate.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QListView>
#include <QPixmap>
#include <QStandardItemModel>

namespace {

TEST(QuickSizeDelegateTest, ItemsAreAsWideAsTheStyleMakesThemOrAFewPixelsWider) {
  QStandardItemModel model;
  QPixmap picture(16, 16);
  picture.fill(Qt::red);
  // Kerning pairs, accents, digits, spaces, a long name, and a character
  // past Latin-1 (measured one by one).
  for (const QString& text :
       {QString("1 AVAWAY To"), QString("2 Très Jolie FM"), QString("3 ÅÆØ ÿ ß"), QString("4444 WWWWWWWWWWWWWWWWWWWW"),
        QString("5 iiiiiiiiiiiiiiiiii"), QString("6 Ω Télé"), QString("")})
    model.appendRow(new QStandardItem(QIcon(picture), text));
  QListView view;
  view.setModel(&model);
  guicommon::TQuickSizeDelegate quick;
  QStyledItemDelegate exact;
  QStyleOptionViewItem option;
  option.initFrom(&view);
  option.decorationSize = QSize(16, 16);
  option.features |= QStyleOptionViewItem::HasDecoration;
  for (int row = 0; row < model.rowCount(); ++row) {
    const QModelIndex index = model.index(row, 0);
    const QSize expected = exact.sizeHint(option, index);
    const QSize got = quick.sizeHint(option, index);
    EXPECT_GE(got.width(), expected.width()) << index.data().toString().toStdString();
    EXPECT_LE(got.width(), expected.width() + 8) << index.data().toString().toStdString();
    EXPECT_EQ(got.height(), expected.height()) << index.data().toString().toStdString();
  }
}

}  // namespace
