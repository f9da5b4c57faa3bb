/*
 * Shows the groups of duplicate channels as a three-column tree, each group a bold heading row
 * spanning every column with its channels as child rows that carry their place in the group. The
 * dialog holds no channels itself: `actions_.search` supplies the groups, `actions_.choose` gets
 * the group and member index whenever a channel row becomes current, and `actions_.keepFirst`
 * deletes, after which `Search` refills the tree. `FindDuplicates` runs one search before building
 * the dialog and shows a message instead when nothing is found. `SelectShownRow` maps a model
 * index up through a list's proxies so the editor can select the chosen channel.
 */
#include "gui_common/duplicates_dialog.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/prompter.h"

namespace guicommon {

namespace {

// Takes the view's length explicitly, so the text need not end in a null byte.
QString Text(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// A channel row's place in its group; headings have none.
constexpr int kMemberRole = Qt::UserRole;

}  // namespace

DuplicatesDialog::DuplicatesDialog(Actions actions, QWidget* parent) : QDialog(parent), actions_(std::move(actions)) {
  setObjectName("DuplicatesDialog");
  setWindowTitle(kTitle);
  summary_ = new QLabel;
  summary_->setObjectName("LabelDuplicates");
  summary_->setWordWrap(true);
  tree_ = new QTreeWidget;
  tree_->setObjectName("TreeDuplicates");
  tree_->setColumnCount(3);
  tree_->setHeaderLabels({"No.", "Name", "Satellite"});
  tree_->setUniformRowHeights(true);
  tree_->setAllColumnsShowFocus(true);
  tree_->setSelectionMode(QAbstractItemView::SingleSelection);
  tree_->header()->setStretchLastSection(true);
  auto* buttons = new QDialogButtonBox;
  buttons->setObjectName("ButtonsDuplicates");
  // Not auto-default, so Enter in the dialog does not press the button that deletes channels.
  keepFirst_ = buttons->addButton(Text(common::duplicates::kKeepFirstText), QDialogButtonBox::ActionRole);
  keepFirst_->setObjectName("ButtonKeepFirst");
  keepFirst_->setAutoDefault(false);
  QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
  close->setObjectName("ButtonClose");
  // The Close button reports itself as rejected, which closes the dialog.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(keepFirst_, &QPushButton::clicked, this, [this] { KeepFirst(); });
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this] { Choose(); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(summary_);
  layout->addWidget(tree_, 1);
  layout->addWidget(buttons);
  resize(520, 400);
  // The tree is filled at once, so each dialog runs the search on construction.
  Search();
}

void DuplicatesDialog::Search() {
  const std::vector<DuplicateRows> groups = actions_.search();
  // Refilling moves the current item: nothing is chosen by that.
  const QSignalBlocker quiet(tree_);
  tree_->clear();
  // The items are made outside the tree and handed to it at once: added one
  // by one, each would move the rows the tree already shows.
  QList<QTreeWidgetItem*> headings;
  headings.reserve(qsizetype(groups.size()));
  QFont bold = tree_->font();
  bold.setBold(true);
  int channels = 0;
  // The group index `g` becomes the heading's top-level position, which `Choose` reads back with
  // `indexOfTopLevelItem`.
  for (size_t g = 0; g < groups.size(); ++g) {
    auto* heading = new QTreeWidgetItem(
        QStringList{QString("Group %1: %2").arg(g + 1).arg(Text(common::duplicates::reasonText(groups[g].reason)))});
    // Only enabled, not selectable: a heading cannot become the selected row.
    heading->setFlags(Qt::ItemIsEnabled);
    heading->setFont(0, bold);
    for (size_t m = 0; m < groups[g].channels.size(); ++m) {
      const DuplicateRow& row = groups[g].channels[m];
      auto* item = new QTreeWidgetItem(heading, {row.number, row.name, row.satellite});
      // The member index within the group, for `Choose`; headings carry none.
      item->setData(0, kMemberRole, int(m));
      ++channels;
    }
    headings.push_back(heading);
  }
  tree_->addTopLevelItems(headings);
  // Spanning is set after the headings are in the tree, since it only takes effect for items the
  // tree holds.
  for (QTreeWidgetItem* heading : headings) heading->setFirstColumnSpanned(true);
  tree_->expandAll();
  // Only the number and name columns fit their contents; the last one stretches.
  for (int column = 0; column < 2; ++column) tree_->resizeColumnToContents(column);
  keepFirst_->setEnabled(!groups.empty());
  // For example, two groups of 3 and 2 channels read "2 groups, 5 channels. ...".
  summary_->setText(groups.empty() ? Text(common::duplicates::kNoneFoundText)
                                   : QString("%1 %2, %3 channels. Choose a channel to select it in its list.")
                                         .arg(groups.size())
                                         .arg(groups.size() == 1 ? "group" : "groups")
                                         .arg(channels));
}

void DuplicatesDialog::Choose() {
  const QTreeWidgetItem* item = tree_->currentItem();
  // Nothing happens for an empty tree or for a heading row.
  if (!item || !item->parent()) return;
  // Both indices refer to the last search, which the tree shows until the next `Search`.
  actions_.choose(tree_->indexOfTopLevelItem(item->parent()), item->data(0, kMemberRole).toInt());
}

void DuplicatesDialog::KeepFirst() {
  actions_.keepFirst();
  // The groups change after deleting, so the tree is rebuilt; an empty result disables the button.
  Search();
}

void FindDuplicates(DuplicatesDialog::Actions actions, platform::Prompter& prompter, const std::string& caption,
                    const DialogRunner& runDialog, QWidget* parent) {
  // Searching here and again in the dialog's constructor means the search runs twice when groups
  // exist.
  if (actions.search().empty()) {
    prompter.tell(caption, std::string(common::duplicates::kNoneFoundText), platform::MessageKind::Information);
    return;
  }
  DuplicatesDialog dialog(std::move(actions), parent);
  runDialog(dialog);
}

bool SelectShownRow(QAbstractItemView& list, const QModelIndex& source) {
  // The proxies from the list down to the source's model, undone from the
  // bottom up.
  std::vector<const QAbstractProxyModel*> proxies;
  // Walks from the list's model down to the source's model; any model on the way that is not a
  // proxy ends in false. When both are the same model, no proxy is collected.
  for (const QAbstractItemModel* model = list.model(); model != source.model();) {
    const auto* proxy = qobject_cast<const QAbstractProxyModel*>(model);
    if (!proxy) return false;
    proxies.push_back(proxy);
    model = proxy->sourceModel();
  }
  QModelIndex shown = source;
  // Maps from the proxy nearest the source up to the list's model, stopping once a proxy filters
  // the row out.
  for (auto it = proxies.rbegin(); it != proxies.rend() && shown.isValid(); ++it) shown = (*it)->mapFromSource(shown);
  if (!shown.isValid()) return false;
  list.selectionModel()->setCurrentIndex(shown, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  list.scrollTo(shown);
  return true;
}

}  // namespace guicommon
