// The main window's Find Duplicates: the shared duplicates dialog over the
// store's channels.
#include <QTreeView>
#include <algorithm>
#include <memory>

#include "gui_common/duplicates_dialog.h"
#include "gui_common/latin1_text.h"
#include "settings_editor/busy_cursor.h"
#include "settings_editor/store_list_model.h"
#include "settings_editor/tfform.h"
#include "settings_store/duplicates.h"

namespace sattune {

void TFForm::FindDuplicates() {
  // The groups the dialog shows, for the channel chosen in them.
  auto shown = std::make_shared<std::vector<settings::DuplicateGroup>>();
  guicommon::DuplicatesDialog::Actions actions;
  actions.search = [this, shown] {
    *shown = settings::FindDuplicates(doc_.store);
    std::vector<guicommon::DuplicateRows> out;
    for (const settings::DuplicateGroup& group : *shown) {
      guicommon::DuplicateRows rows{group.Reason, {}};
      for (const settings::DuplicateChannel& channel : group.Channels)
        rows.channels.push_back({QString::number(channel.Number), guicommon::FromLatin1(channel.Name),
                                 guicommon::FromLatin1(channel.Satellite)});
      out.push_back(std::move(rows));
    }
    return out;
  };
  // The channel with its satellite and transponder, as a user would pick
  // them one list after the other.
  actions.choose = [this, shown](int group, int member) {
    const int position = shown->at(size_t(group)).Channels.at(size_t(member)).Position;
    const settings::TChannelItem* channel = doc_.store.GetChannel(position);
    if (!channel) return;
    if (const settings::TSatelliteItem* satellite = channel->Satellite) {
      SelectRow(satellites_, satellite->Index());
      const auto& transponders = satellite->Transponders();
      const auto at = std::find(transponders.begin(), transponders.end(), channel->Transponder);
      if (at != transponders.end()) SelectRow(transponders_, int(at - transponders.begin()));
    }
    guicommon::SelectShownRow(*channels_, channelRows_->index(position, 0));
  };
  actions.keepFirst = [this] {
    BusyCursor busy;
    const std::vector<settings::TChannelItem*> doomed = settings::ChannelsBeyondFirst(doc_.store);
    doc_.Perform("Delete Duplicates", [&] { doc_.store.DeleteChannels(doomed); });
    RefreshFavourites();
    FillChannelList();
  };
  guicommon::FindDuplicates(std::move(actions), doc_.prompter, ApplicationTitle, doc_.runDialog, this);
}

}  // namespace sattune
