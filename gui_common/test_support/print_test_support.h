// Dialog runners that answer the print commands' dialogs as a user would,
// without waiting on them: the print dialog choosing a PDF file as its
// printer, and the preview counting the pages it shows.
#pragma once

#include <gtest/gtest.h>

#include <QDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <string>

#include "gui_common/dialog_runner.h"

namespace guicommon::testing {

// The print dialog accepted with its printer writing `path` as a PDF.
inline DialogRunner PrintingTo(const std::string& path, int* calls) {
  return [path, calls](QDialog& dialog) {
    ++*calls;
    auto* print = qobject_cast<QPrintDialog*>(&dialog);
    if (!print) {
      ADD_FAILURE() << "not the print dialog: " << dialog.objectName().toStdString();
      return int(QDialog::Rejected);
    }
    print->printer()->setOutputFormat(QPrinter::PdfFormat);
    print->printer()->setOutputFileName(QString::fromStdString(path));
    return int(QDialog::Accepted);
  };
}

// The preview shown, its pages laid out and counted in `pages`, then closed.
inline DialogRunner PreviewCounting(int* pages) {
  return [pages](QDialog& dialog) {
    auto* preview = dialog.findChild<QPrintPreviewWidget*>();
    if (!qobject_cast<QPrintPreviewDialog*>(&dialog) || !preview) {
      ADD_FAILURE() << "not the preview: " << dialog.objectName().toStdString();
      return int(QDialog::Rejected);
    }
    dialog.show();
    preview->updatePreview();
    *pages = preview->pageCount();
    dialog.reject();
    return int(QDialog::Rejected);
  };
}

}  // namespace guicommon::testing
