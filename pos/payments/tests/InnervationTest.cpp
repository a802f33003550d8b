// The card transaction's checks before any terminal is reached, its amount in cents and its day log's place.
#include <QtCore/QDir>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "pos/core/SettingsFiles.h"
#include "pos/payments/Innervation.h"
#include "testsupport/TestEnv.h"

namespace {

using platform::Currency;

Currency M(const char* text) { return Currency::FromString(QString::fromLatin1(text)); }

// One refusal: the arguments given to the constructor, the numbers and code it should derive from
// them, and the exact message ProcessPayment should leave.
struct RCheckCase {
  const char* Name;
  const char* Integration;
  const char* Amount;
  const char* Invoice;
  const char* Merchant;
  const char* Terminal;
  const char* Type;
  // Passed as text, since the class does the conversion and its fallback is under test.
  const char* Port;
  // What the transaction made of its arguments, and what ProcessPayment refused with.
  const char* SentMerchant;
  const char* SentInvoice;
  const char* TranCode;
  const char* Message;
};

// Sureswipe numbers get fixed widths. The merchant is trimmed and padded with blanks on the right,
// so " 12 " starts with "12". The invoice is filled with zeros on the left to twelve characters,
// or cut to its first twelve. A blank invoice therefore becomes twelve zeros and passes the
// invoice check on Sureswipe, while Interswitch keeps the blanks and refuses. The code is 20 for a
// refund, 09 for cash back and 00 for the other types here, even one that is refused.
const RCheckCase kChecks[] = {
    {"MerchantPaddedInvoiceZeroFilled", "Sureswipe", "10", "123456", "ABC", "", "Payment", "1", "ABC            ",
     "000000123456", "00", "Please specify Terminal ID"},
    {"LongInvoiceKeepsItsFirstTwelve", "Sureswipe", "10", "ABCDEFGHIJKLMNO", " 12 ", "", "Refund", "1",
     "12             ", "ABCDEFGHIJKL", "20", "Please specify Terminal ID"},
    {"BlankInvoiceOnSureswipeIsZeros", "Sureswipe", "10", "   ", "", "T1", "Cash Back", "1", "               ",
     "000000000000", "09", "Merchant number must be supplied"},
    {"OtherTerminalsKeepTheirNumbers", "Interswitch", "10", "   ", "ABC", "T1", "Payment", "", "ABC", "   ", "00",
     "Please supply Invoice Number"},
    {"ZeroAmount", "Interswitch", "0", "INV1", "M", "T1", "Payment", "", "M", "INV1", "00", "Amount is not allowed"},
    {"NegativeAmount", "Sureswipe", "-1.25", "INV1", "M", "T1", "Payment", "1", "M              ", "00000000INV1",
     "00", "Amount is not allowed"},
    {"TypeOutsideTheFour", "Interswitch", "5", "INV1", "M", "T1", "Layby", "", "M", "INV1", "00",
     "Tran type not allowed Layby"},
    {"PosCashBackOnlyOnTheService", "Sureswipe", "5", "INV1", "M", "T1", "pos cash back", "1", "M              ",
     "00000000INV1", "00", "Pos Cash Back not allowed on integration"},
    {"PosCashBackOnInterswitch", "Interswitch", "5", "INV1", "M", "T1", "Pos Cash Back", "", "M", "INV1", "00",
     "Pos Cash Back not allowed on integration"},
    // Nothing listens on the default port: the message names the port the text fell back to.
    {"PortNotANumberIs4245", "Sureswipe", "5", "INV1", "M", "T1", "Payment", "abc", "M              ",
     "00000000INV1", "00", "Unable to connect to HOST : 127.0.0.1 Port : 4245"},
};

// GoogleTest finds this overload through the namespace of RCheckCase, so it must stay beside the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const RCheckCase& c, std::ostream* os) { *os << c.Name; }

class InnervationCheckTest : public testsupport::ProgramFolderTest,
                             public ::testing::WithParamInterface<RCheckCase> {};

TEST_P(InnervationCheckTest, RefusesBeforeReachingATerminal) {
  const RCheckCase& c = GetParam();
  TInnervation_Class t(c.Integration, "", "", M(c.Amount), Currency(), c.Invoice, c.Merchant, c.Terminal, c.Type,
                       "127.0.0.1", c.Port, 1000, "", "", "", true);
  // These three are ready once the constructor has run, so they are checked before ProcessPayment.
  EXPECT_EQ(t.MerchantNumber(), c.SentMerchant);
  EXPECT_EQ(t.InvoiceNumber(), c.SentInvoice);
  EXPECT_EQ(t.TranCode(), c.TranCode);
  t.ProcessPayment();  // no dialog may appear: every case stops before the prompt or the wait window
  EXPECT_FALSE(t.IsSuccess());
  EXPECT_EQ(t.GetMessage(), c.Message);
  // Even a refused payment carries the adjusted invoice number on its receipt, and its amount
  // stays as given, including zero and negative ones.
  EXPECT_EQ(t.GetReceipt().MerchantRef, c.SentInvoice);
  EXPECT_EQ(t.Get_EFTAmount(), M(c.Amount));
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores only.
INSTANTIATE_TEST_SUITE_P(Checks, InnervationCheckTest, ::testing::ValuesIn(kChecks),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(InnervationCentsTest, TwoDecimalsWithoutSeparators) {
  // The text is the amount at two decimals with the point removed. 12.5 gains a zero, 2.345 rounds
  // to 2.35 and gives "235", and 0.50 keeps its leading zero as "050".
  const std::pair<const char*, const char*> cases[] = {
      {"1.25", "125"}, {"0.50", "050"}, {"12.5", "1250"}, {"2.345", "235"}, {"1000", "100000"}};
  for (const auto& [amount, cents] : cases) {
    TInnervation_Class t("Interswitch", "", "", M(amount), Currency(), "1", "", "", "Payment", "", "", 1000, "", "",
                         "", false);
    EXPECT_EQ(t.CentsText(), cents) << amount;
  }
}

class InnervationLogTest : public testsupport::ProgramFolderTest {};

TEST_F(InnervationLogTest, DayFileBelowTheProgramFolderPrivateToTheStore) {
  // The log's file name holds the day, month and year, so the clock is fixed to make it 19122026.
  platform::Clock::SetFixed(QDateTime(QDate(2026, 12, 19), QTime(9, 30, 5)));
  // A backslash in the setting is taken as a folder separator. An absolute path, or one that
  // climbs out with "..", is dropped in favour of the default folder; "logs/../../x" shows that
  // the climb counts even after a valid first part.
  const struct {
    const char* Setting;
    const char* Folder;
  } cases[] = {{nullptr, "Quel_TR_Log"}, {"logs\\eft", "logs/eft"}, {"/tmp/elsewhere", "Quel_TR_Log"},
               {"../../outside", "Quel_TR_Log"}, {"logs/../../x", "Quel_TR_Log"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Setting ? c.Setting : "(none)");
    platform::IniFile ini(settings::TerminalSettingsFileName());
    // Written before the transaction is built, so the setting is in place whenever the class reads
    // it. No setting is stored as an empty text.
    ini.WriteString("Innervation", "LogFolder", c.Setting ? c.Setting : "");
    // The blank invoice on Interswitch makes ProcessPayment stop early, which yields a log line
    // without a terminal.
    TInnervation_Class t("Interswitch", "", "", M("5"), Currency(), "", "M", "T9", "Payment", "", "", 1000, "", "",
                         "", true);
    t.ProcessPayment();  // refused: "Please supply Invoice Number" goes to the log
    const QString file = Home.Path(QString(c.Folder) + "/Quel_TR_Log19122026.log");
    EXPECT_EQ(t.LogFileName(), file);
    EXPECT_TRUE(Home.ReadFile(QString(c.Folder) + "/Quel_TR_Log19122026.log").contains("T9 - "));
    EXPECT_TRUE(Home.ReadFile(QString(c.Folder) + "/Quel_TR_Log19122026.log").contains(" : Please supply Invoice Number\n"));
    // Group and others get nothing, of the file or of its folder.
    const QFileDevice::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                            QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // The file must not be executable by its owner either. The folder is not held to that, because
    // its owner needs the execute bit to enter it.
    EXPECT_EQ(QFile::permissions(file) & (others | QFile::ExeOwner), QFileDevice::Permissions());
    EXPECT_EQ(QFile::permissions(QFileInfo(file).path()) & others, QFileDevice::Permissions());
  }
  EXPECT_FALSE(QFileInfo::exists("/tmp/elsewhere/Quel_TR_Log19122026.log"));
  // The fixed time is shared by the whole process and would otherwise reach later tests.
  platform::Clock::Reset();
}

TEST_F(InnervationLogTest, NoLogWithoutTheSwitch) {
  TInnervation_Class t("Interswitch", "", "", M("5"), Currency(), "", "M", "T9", "Payment", "", "", 1000, "", "", "",
                       false);
  t.ProcessPayment();
  EXPECT_EQ(t.GetMessage(), "Please supply Invoice Number");
  // The refusal is still reported through GetMessage, but with the last argument false not even
  // the log folder is created.
  EXPECT_FALSE(QFileInfo::exists(Home.Path("Quel_TR_Log")));
}

}  // namespace
