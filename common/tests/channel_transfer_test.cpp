/*
 * Tests the clipboard forms of common::channels: toText and fromText for a tab-separated table
 * with a heading row, and toJson and fromJson for the suite's own form. It checks that each form
 * comes back as it went, that malformed input is refused with a message and no channels, and the
 * wording of pasteSummary.
 */
#include "common/channel_transfer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using common::channels::Channel;
using common::channels::Decoded;

// The frequency is in kHz, as the JSON key frequencyKHz shows: 11778500 is written as 11778.5 in
// the text form.
Channel Sample() {
  Channel c;
  c.name = "Caf\xE9 TV";  // Latin-1 e acute
  c.satelliteName = "Astra 1";
  c.orbit = 192;
  c.frequency = 11778500;
  c.horizontal = true;
  c.symbolRate = 27500;
  c.serviceId = 28006;
  c.videoPid = 101;
  c.audioPid = 102;
  c.pcrPid = 8191;
  c.tv = true;
  c.locked = true;
  c.scrambled = false;
  return c;
}

// The column order toText writes. fromText finds columns by heading in any order and letter case,
// as the spreadsheet test shows.
const std::string kHeading =
    "Name\tSatellite\tFrequency\tPolarisation\tSymbol rate\tService id\tVideo PID\tAudio PID\tPCR PID\tTV/Radio\tLock"
    "\tScrambled\n";

TEST(ChannelTransfer, TextFormIsHeadingAndOneRowPerChannel) {
  Channel radio = Sample();
  radio.name = "Tab\there";
  radio.frequency = 10714000;
  radio.horizontal = false;
  radio.tv = false;
  radio.locked = false;
  radio.scrambled = true;
  // In the text, the Latin-1 é becomes the UTF-8 bytes C3 A9. The tab in the second name becomes a
  // blank so it cannot split the cell. 10714000 kHz prints as "10714" with no decimal.
  // Polarisation, kind and flags become H/V, TV/Radio and yes/no.
  EXPECT_EQ(common::channels::toText({Sample(), radio}),
            kHeading +
                "Caf\xC3\xA9 TV\tAstra 1\t11778.5\tH\t27500\t28006\t101\t102\t8191\tTV\tyes\tno\n"
                "Tab here\tAstra 1\t10714\tV\t27500\t28006\t101\t102\t8191\tRadio\tno\tyes\n");
}

// The suite's form keeps everything, the optional database fields included;
// the text form keeps all but the orbit and those fields.
TEST(ChannelTransfer, BothFormsComeBackAsTheyWent) {
  Channel full = Sample();
  full.casMask = 0x0300;
  full.network = "Netz \xFC";
  Channel bare = Sample();
  bare.orbit.reset();
  bare.tv = false;
  const std::vector<Channel> channels{full, bare};

  // The JSON form must give back equal channels, including casMask, network and an empty orbit.
  const Decoded json = common::channels::fromJson(common::channels::toJson(channels));
  ASSERT_TRUE(json.ok()) << json.error;
  EXPECT_EQ(json.channels, channels);

  const Decoded text = common::channels::fromText(common::channels::toText(channels));
  ASSERT_TRUE(text.ok()) << text.error;
  ASSERT_EQ(text.channels.size(), 2u);
  // The text form has no orbit, CAS mask or network column, so those read back empty. bare never
  // had them set and therefore compares unchanged.
  Channel expected = full;
  expected.orbit.reset();
  expected.casMask.reset();
  expected.network.reset();
  EXPECT_EQ(text.channels[0], expected);
  EXPECT_EQ(text.channels[1], bare);
}

// What a spreadsheet gives back: CR LF line ends, columns in its own order
// and letter case, quoted cells, a trailing empty row.
TEST(ChannelTransfer, TextFromASpreadsheetIsRead) {
  // Scrambled comes first and in lower case, and the Lock cell is empty. Polarisation "h", kind
  // "radio" and "0" are accepted, the frequency is in MHz, and the doubled quotes collapse. The CR
  // LF blank row at the end yields no channel.
  const std::string sheet =
      "scrambled\tNAME\tSatellite\tFrequency\tPolarisation\tSymbol rate\tService id\tVideo PID\tAudio PID\tPCR PID"
      "\tTV/Radio\tLock\r\n"
      "0\t\"Say \"\"Hi\"\"\"\tHot Bird\t12111\th\t27500\t7\t0\t8191\t0\tradio\t\r\n"
      "\r\n";
  const Decoded decoded = common::channels::fromText(sheet);
  ASSERT_TRUE(decoded.ok()) << decoded.error;
  ASSERT_EQ(decoded.channels.size(), 1u);
  const Channel& c = decoded.channels[0];
  EXPECT_EQ(c.name, "Say \"Hi\"");
  EXPECT_EQ(c.satelliteName, "Hot Bird");
  EXPECT_EQ(c.orbit, std::nullopt);
  EXPECT_EQ(c.frequency, 12111000);
  EXPECT_TRUE(c.horizontal);
  EXPECT_FALSE(c.tv);
  EXPECT_FALSE(c.locked);
  EXPECT_FALSE(c.scrambled);
}

struct Malformed {
  std::string input;
  std::string error;  // a part of the message
};

TEST(ChannelTransfer, MalformedClipboardIsRefusedWithAMessage) {
  const std::string row = "A\tS\t11778\tH\t27500\t1\t2\t3\t4\tTV\tno\tno\n";
  // The messages count the heading as row 1. "11778." with no digits after the point is refused. A
  // short row reads its missing cells as empty, so the empty frequency is the first complaint. The
  // euro sign is UTF-8 that Latin-1 cannot hold.
  const Malformed texts[] = {
      {"", "holds no channels"},
      {"Name\tSatellite\n" + row, "no column \"Frequency\""},
      {kHeading + "A\tS\televen\tH\t27500\t1\t2\t3\t4\tTV\tno\tno\n", "Row 2: The frequency \"eleven\""},
      {kHeading + "A\tS\t11778.\tH\t27500\t1\t2\t3\t4\tTV\tno\tno\n", "not a number of MHz"},
      {kHeading + "A\tS\t11778\tL\t27500\t1\t2\t3\t4\tTV\tno\tno\n", "polarisation \"L\""},
      {kHeading + "A\tS\t11778\tH\t27500\t70000\t2\t3\t4\tTV\tno\tno\n", "service id 70000 is outside 0..65535"},
      {kHeading + "A\tS\t11778\tH\t27500\t1\t9000\t3\t4\tTV\tno\tno\n", "video PID 9000"},
      {kHeading + "A\tS\t11778\tH\t27500\t1\t2\t3\t4\tData\tno\tno\n", "kind \"Data\""},
      {kHeading + "A\tS\t11778\tH\t27500\t1\t2\t3\t4\tTV\tmaybe\tno\n", "Lock value \"maybe\""},
      {kHeading + "\xE2\x82\xAC\tS\t11778\tH\t27500\t1\t2\t3\t4\tTV\tno\tno\n", "Latin-1 cannot hold"},
      {kHeading + "A\tS\n", "Row 2: The frequency \"\""},  // short row
  };
  for (const Malformed& c : texts) {
    const Decoded decoded = common::channels::fromText(c.input);
    EXPECT_FALSE(decoded.ok()) << c.input;
    EXPECT_NE(decoded.error.find(c.error), std::string::npos) << decoded.error;
    // A failed decode returns no channels at all, not the rows read before the bad one.
    EXPECT_TRUE(decoded.channels.empty());
  }

  const std::string good = common::channels::toJson({Sample()});
  // Each JSON case edits a valid toJson output in one place, so exactly one thing is wrong. This
  // needs toJson to write each searched key and value exactly as spelled, with no blanks.
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  // The cases cover invalid syntax, a top level with no channels, a version other than 1, a
  // channels value that is not a list, wrong field types, values out of range, a missing kind, a
  // satellite name outside Latin-1, and an orbit of 3600 against 0..3599.
  const Malformed jsons[] = {
      {"{", "not valid JSON"},
      {"[]", "not hold channels of this suite"},
      {replaced("\"version\":1", "\"version\":2"), "another version"},
      {replaced("\"channels\":[", "\"channels\":3,\"x\":["), "channel list is missing"},
      {replaced("\"serviceId\":28006", "\"serviceId\":\"x\""), "\"serviceId\" is not a whole number"},
      {replaced("\"serviceId\":28006", "\"serviceId\":-1"), "outside"},
      {replaced("\"frequencyKHz\":11778500", "\"frequencyKHz\":99999999999"), "outside"},
      {replaced("\"polarisation\":\"H\"", "\"polarisation\":1"), "polarisation"},
      {replaced("\"locked\":true", "\"locked\":1"), "\"locked\" is not true or false"},
      {replaced("\"kind\":\"TV\",", ""), "no \"kind\""},
      {replaced("\"name\":\"Astra 1\"", "\"name\":\"\xE2\x82\xAC\""), "satellite name"},
      {replaced("\"orbit\":192", "\"orbit\":3600"), "outside 0..3599"},
  };
  for (const Malformed& c : jsons) {
    const Decoded decoded = common::channels::fromJson(c.input);
    EXPECT_FALSE(decoded.ok()) << c.input;
    EXPECT_NE(decoded.error.find(c.error), std::string::npos) << c.input << "\n" << decoded.error;
  }
}

TEST(ChannelTransfer, PasteSummarySaysAddedAndSkipped) {
  EXPECT_EQ(common::channels::pasteSummary({1, 0, 0}), "1 channel pasted");
  // The three numbers are pasted, skipped and not pasted. "channel" is singular for 1, and with
  // zeros for the other two only the pasted part is written.
  EXPECT_EQ(common::channels::pasteSummary({2, 3, 1}),
            "2 channels pasted, 3 skipped (already there: same transponder and service id), 1 not pasted: a table is "
            "full");
}

}  // namespace
