// Numbers and names of a queue's papers and bins.
#include "print_queue.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using Numbers = std::vector<std::int16_t>;

// Usual slots get the classic numbers whatever their spelling; other slots
// and repeats get 256 plus their position; papers keep their standard numbers
// and the rest are made unique.
TEST(QueueNumbers, ClassicNumbersStayAndTheRestAreUnique) {
  const std::pair<const char*, int> slots[] = {{"Upper", 1},   {"tray-1", 1}, {"TRAY_2", 2}, {"by-pass-tray", 4},
                                               {"Default", 7}, {"tray-3", 0}, {"", 0}};
  for (const auto& [slot, number] : slots) EXPECT_EQ(ClassicBinNumber(slot), number) << slot;
  // A driver's list (Default, Tray1 .. Tray4, Manual, Envelope) is the test print service's.
  // "top" and "main" both want 1: the first has it, the second is its own.
  EXPECT_EQ(NumberBins({"auto", "top", "main", "photo"}), (Numbers{7, 1, 258, 259}));
  EXPECT_TRUE(NumberBins({}).empty());
  // A4, Letter, a size without a number (0), a second A4 (borderless), a
  // custom size Qt numbers 256.
  EXPECT_EQ(NumberPapers({9, 1, 0, 9, 256}), (Numbers{9, 1, 258, 259, 260}));
}

// Short names are padded with NUL to their field, long ones kept whole (the
// padded fields of a real queue's list are checked on the test print service);
// a number the queue does not offer is not found.
TEST(QueueNames, ShortNamesArePaddedWithNulAndLongOnesKeptWhole) {
  EXPECT_EQ(NameField("A4", tonnage::print::kPaperNameField), "A4" + std::string(62, '\0'));
  for (const std::string& name : {std::string(24, 'B'), std::string("Large Capacity Feeder Tray 5")})
    EXPECT_EQ(NameField(name, tonnage::print::kBinNameField), name);
  QueueInfo queue;
  queue.papers = {{"A4", "A4", 595, 842, {}, 9}};
  queue.bins = {{"Upper", "Cassette", 1}, {"Tray3", "Tray 3", 259}};
  EXPECT_EQ(CapabilitiesOf(queue).binNames[1], "Tray 3" + std::string(18, '\0'));
  ASSERT_NE(FindBin(queue, 259), nullptr);
  EXPECT_EQ(FindBin(queue, 259)->keyword, "Tray3");
  EXPECT_EQ(FindBin(queue, 2), nullptr);
  EXPECT_EQ(FindPaper(queue, 5), nullptr);
}

TEST(Ports, CredentialsInADeviceUriAreNotShown) {
  EXPECT_EQ(WithoutCredentials("smb://clerk:secret@office/reports"), "smb://office/reports");
  // An @ in the path is no user name.
  for (const char* uri :
       {"ipp://printer.local:631/ipp/print", "file:///tmp/out.prn", "socket://10.0.0.5/queue@2", "Back office"})
    EXPECT_EQ(WithoutCredentials(uri), uri);
}

}  // namespace
}  // namespace platform
