// The channel lists' proxy over a plain model: what it shows for a filter,
// how it sorts numbers and texts, and that it stays a sound model while the
// rows underneath come and go.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QStandardItemModel>

#include "gui_common/channel_filter_proxy.h"

namespace {

using guicommon::ChannelFilterProxy;

// Column 0 the name, column 1 the service id (sorted as a number).
class ProxyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const auto& [name, sid] : std::vector<std::pair<QString, int>>{
             {"Das Erste", 28106}, {"ZDF", 28006}, {"3sat", 28007}, {QString::fromLatin1("T\xC9L\xC9"), 9}})
      add(name, sid);
    proxy.setSourceModel(&model);
  }
  void add(const QString& name, int sid) {
    auto* id = new QStandardItem(QString::number(sid));
    id->setData(qlonglong(sid), ChannelFilterProxy::SortKeyRole);
    model.appendRow({new QStandardItem(name), id});
  }
  QStringList shown(int column = 0) {
    QStringList out;
    for (int row = 0; row < proxy.rowCount(); ++row) out << proxy.index(row, column).data().toString();
    return out;
  }

  QStandardItemModel model;
  ChannelFilterProxy proxy{[this](int row) {
    common::filter::ChannelFields fields;
    fields.name = model.item(row, 0)->text().toLatin1().toStdString();
    fields.serviceId = model.item(row, 1)->text().toUInt();
    return fields;
  }};
  QAbstractItemModelTester tester{&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(ProxyTest, FiltersByNameOrNumberAndRefusesWhatNoNameHolds) {
  EXPECT_TRUE(proxy.SetFilterText("e"));
  EXPECT_EQ(shown(), QStringList({"Das Erste"}));  // "É" is not "e"
  EXPECT_TRUE(proxy.SetFilterText(QString::fromLatin1("\xE9")));
  EXPECT_EQ(shown(), QStringList({QString::fromLatin1("T\xC9L\xC9")}));
  EXPECT_TRUE(proxy.SetFilterText("28007"));
  EXPECT_EQ(shown(), QStringList({"3sat"}));
  EXPECT_FALSE(proxy.SetFilterText(QString::fromUtf8("\u20AC")));
  EXPECT_TRUE(proxy.filtering());
  EXPECT_TRUE(shown().isEmpty());
  EXPECT_TRUE(proxy.SetFilterText(""));
  EXPECT_FALSE(proxy.filtering());
  EXPECT_EQ(shown().size(), 4);
}

TEST_F(ProxyTest, SortsNumbersAsNumbersAndKeepsUpWithTheSource) {
  proxy.sort(1);
  EXPECT_EQ(shown(1), QStringList({"9", "28006", "28007", "28106"}));
  proxy.sort(0, Qt::DescendingOrder);
  EXPECT_EQ(shown(), QStringList({"ZDF", QString::fromLatin1("T\xC9L\xC9"), "Das Erste", "3sat"}));
  // A row added, changed and removed underneath a sorted, filtered view.
  proxy.sort(1);
  proxy.SetFilterText("s");
  EXPECT_EQ(shown(), QStringList({"3sat", "Das Erste"}));
  add("Sky Sport", 5);
  EXPECT_EQ(shown(), QStringList({"Sky Sport", "3sat", "Das Erste"}));
  model.item(1, 1)->setData(qlonglong(1), ChannelFilterProxy::SortKeyRole);
  model.item(1, 0)->setText("ZDF Sport");
  EXPECT_EQ(shown(), QStringList({"ZDF Sport", "Sky Sport", "3sat", "Das Erste"}));
  model.removeRow(0);
  EXPECT_EQ(shown(), QStringList({"ZDF Sport", "Sky Sport", "3sat"}));
  proxy.sort(-1);
  EXPECT_EQ(shown(), QStringList({"ZDF Sport", "3sat", "Sky Sport"}));
}

}  // namespace
