#include "gui_common/qt_prompter.h"

#include <QFileDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>
#include <QStringList>

namespace guicommon {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

QMessageBox::Icon IconFor(platform::MessageKind kind) {
  switch (kind) {
    case platform::MessageKind::Information:
      return QMessageBox::NoIcon;  // a plain box
    case platform::MessageKind::Warning:
      return QMessageBox::Warning;
    case platform::MessageKind::Error:
      return QMessageBox::Critical;
  }
  return QMessageBox::NoIcon;
}

// The frame's icon and its three buttons, each about as wide as the title
// bar is high (two lines of the title font), and a line's height of space at
// either end of the caption.
constexpr int kTitleBarSquares = 4;
constexpr int kTitleBarLinesPerSquare = 2;
constexpr int kCaptionPaddingLines = 2;

}  // namespace

int TitleBarWidth(const QString& caption) {
  // Title bars often show their caption in bold.
  QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
  font.setBold(true);
  const QFontMetrics metrics(font);
  const int lines = kTitleBarSquares * kTitleBarLinesPerSquare + kCaptionPaddingLines;
  return metrics.horizontalAdvance(caption) + lines * metrics.height();
}

std::unique_ptr<QMessageBox> MakeMessageBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
                                            QMessageBox::StandardButtons buttons, QWidget* parent) {
  auto box = std::make_unique<QMessageBox>(icon, caption, text, buttons, parent);
  // The box fixes its own size from its layout each time it is shown, so the
  // caption's width goes into the layout as a strut across all columns.
  if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
    const QMargins margins = grid->contentsMargins();
    const int strut = TitleBarWidth(caption) - margins.left() - margins.right();
    grid->addItem(new QSpacerItem(strut, 0, QSizePolicy::Fixed, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
  }
  return box;
}

void QtPrompter::tell(const std::string& caption, const std::string& text, platform::MessageKind kind) {
  MakeMessageBox(IconFor(kind), qs(caption), qs(text), QMessageBox::Ok, parent_)->exec();
}

platform::Answer QtPrompter::ask(const std::string& caption, const std::string& text, platform::Buttons buttons) {
  QMessageBox::StandardButtons offered = QMessageBox::Yes | QMessageBox::No;
  if (buttons == platform::Buttons::YesNoCancel) offered |= QMessageBox::Cancel;
  if (buttons == platform::Buttons::OkCancel) offered = QMessageBox::Ok | QMessageBox::Cancel;
  const auto box = MakeMessageBox(QMessageBox::Warning, qs(caption), qs(text), offered, parent_);
  switch (box->exec()) {
    case QMessageBox::Yes:
      return platform::Answer::Yes;
    case QMessageBox::No:
      return platform::Answer::No;
    case QMessageBox::Ok:
      return platform::Answer::Ok;
    default:
      return platform::Answer::Cancel;
  }
}

std::optional<std::string> QtPrompter::chooseOpenFile(const std::string& filter, const std::string& start) {
  const QString path = QFileDialog::getOpenFileName(parent_, QString(), qs(start), QtFileFilter(filter));
  if (path.isEmpty()) return std::nullopt;
  return path.toStdString();
}

std::optional<std::string> QtPrompter::chooseSaveFile(const std::string& filter, const std::string& start) {
  QFileDialog dialog(parent_, QString(), qs(start), QtFileFilter(filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // The first pattern's extension is added to a name typed without one.
  const QString first = QtFileFilter(filter).section('(', 1).section(')', 0, 0).section(' ', 0, 0);
  if (first.startsWith("*.")) dialog.setDefaultSuffix(first.mid(2));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first().toStdString();
}

QString QtFileFilter(const std::string& filter) {
  const QStringList parts = qs(filter).split('|', Qt::SkipEmptyParts);
  QStringList entries;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString name = parts[i];
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ');
    entries << (name.contains('(') ? name : name + " (" + patterns + ")");
  }
  return entries.join(";;");
}

}  // namespace guicommon
