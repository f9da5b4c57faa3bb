// The prompter's message boxes, built as it shows them but never run.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontMetrics>

#include "gui_common/qt_prompter.h"

namespace {

// A box shown as exec() shows it, which fixes its size.
std::unique_ptr<QMessageBox> ShownBox(const QString& caption, const QString& text) {
  auto box = guicommon::MakeMessageBox(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, nullptr);
  box->show();
  return box;
}

int TitleTextWidth(const QString& caption) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
  font.setBold(true);
  return QFontMetrics(font).horizontalAdvance(caption);
}

// Boxes with a short text were as narrow as the text and cut their caption;
// the frame's buttons need room beside it too.
TEST(QtPrompterBoxes, AShortMessageBoxIsWideEnoughForItsCaption) {
  const std::pair<QString, QString> boxes[] = {
      {"SoftWare Downloader V0.95", "Done"},
      {"Tornel", "Export Done"},
      {"Sattune : a settings file with a long name.tcd", "?"},
  };
  for (const auto& [caption, text] : boxes) {
    SCOPED_TRACE(caption.toStdString());
    const auto box = ShownBox(caption, text);
    const int captionWidth = TitleTextWidth(caption);
    EXPECT_GE(guicommon::TitleBarWidth(caption), captionWidth + 120);  // icon and three buttons
    EXPECT_GE(box->minimumWidth(), guicommon::TitleBarWidth(caption));
    EXPECT_GE(box->width(), guicommon::TitleBarWidth(caption));
  }
}

// A text wider than the caption still decides the width.
TEST(QtPrompterBoxes, ALongTextKeepsItsWidth) {
  const QString text = "Import Completed: 1108 records, 948 used, 160 rejected; every name was read";
  const auto box = ShownBox("Tornel", text);
  EXPECT_GT(box->width(), QFontMetrics(box->font()).horizontalAdvance("Import Completed: 1108 records"));
}

}  // namespace
