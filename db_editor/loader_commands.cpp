// Download to Receiver and Upload From Receiver: both open the firmware
// loader window on the document's file.
#include "db_editor/dabra_doc.h"
#include "db_editor/main_frame.h"

namespace dabra {

// The loader sends the file as it is on disk, so a changed document is
// offered for saving first; whatever the answer, the window opens.
void CMainFrame::OnDownload() {
  SaveModified();
  const std::string& path = document_.LoaderPath();
  if (openLoader_) openLoader_({path, !path.empty(), false});
}

// Without a file the window keeps the download mode it starts in.
void CMainFrame::OnUpload() {
  const std::string& path = document_.LoaderPath();
  if (openLoader_) openLoader_({path, !path.empty(), !path.empty()});
}

}  // namespace dabra
