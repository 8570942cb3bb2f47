#include "cli_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using namespace lumeva;

namespace {

using test::CliRun;

// The PC/SC client of the tool talks to a service socket in the test's folder,
// where no service listens: the machine's pcscd and its readers stay untouched,
// and reaching the reader step shows as "Der PC/SC-Dienst läuft nicht (pcscd)".
class CliCheck : public test::CliFolder {
protected:
    void SetUp() override
    {
        CliFolder::SetUp();
        const char* old = std::getenv("PCSCLITE_CSOCK_NAME");
        if (old) old_socket_ = old;
        ::setenv("PCSCLITE_CSOCK_NAME", path("no-service.comm").c_str(), 1);
    }
    void TearDown() override
    {
        if (old_socket_) ::setenv("PCSCLITE_CSOCK_NAME", old_socket_->c_str(), 1);
        else ::unsetenv("PCSCLITE_CSOCK_NAME");
        CliFolder::TearDown();
    }
    std::optional<std::string> old_socket_;
};

const char* NARROW = R"({"format": "lumeva-layout", "objects": [
  {"type": "rect", "x": 0, "y": 0, "width": 20, "height": 20, "fill": "black"},
  {"type": "barcode", "x": 10, "y": 10, "width": 140, "height": 60, "content": "123456789012", "barcode_type": "CODE128"},
  {"type": "barcode", "x": 160, "y": 10, "width": 100, "height": 60, "content": "1234567890123", "barcode_type": "EAN13"},
  {"type": "qr", "x": 200, "y": 60, "width": 60, "height": 60, "content": "Grüße"}
]})";

const char* READABLE = R"({"format": "lumeva-layout", "objects": [
  {"type": "barcode", "x": 10, "y": 10, "width": 140, "height": 60, "content": "123456789012", "barcode_type": "CODE128"},
  {"type": "text", "x": 160, "y": 10, "text": "Preis"}
]})";

TEST_F(CliCheck, CheckPrintsAVerdictPerCodeAndExitsOneWhenOneDoesNotRead)
{
    const CliRun narrow = cli({"check", write("narrow.lumeva", NARROW)});
    EXPECT_EQ(narrow.code, 1);
    EXPECT_EQ(narrow.out,
              "{\"index\": 1, \"type\": \"barcode\", \"barcode_type\": \"code128\", \"content\": \"123456789012\", "
              "\"readable\": true, \"reason\": \"lesbar\", \"module_px\": 1}\n"
              "{\"index\": 2, \"type\": \"barcode\", \"barcode_type\": \"ean13\", \"content\": \"1234567890128\", "
              "\"readable\": false, \"reason\": \"zu schmal\", \"module_px\": 0.93}\n"
              "{\"index\": 3, \"type\": \"qr\", \"content\": \"Grüße\", \"readable\": true, \"reason\": \"lesbar\", "
              "\"module_px\": 2}\n");
    EXPECT_EQ(narrow.err, "Der Barcode „1234567890128“ ist so nicht lesbar (zu schmal).\n");

    const CliRun readable = cli({"check", write("readable.lumeva", READABLE)});
    EXPECT_EQ(readable.code, 0) << readable.err;
    EXPECT_EQ(readable.err, "");
    EXPECT_NE(readable.out.find("\"readable\": true"), std::string::npos);

    const CliRun none = cli({"check", write("none.lumeva", R"({"format": "lumeva-layout", "objects": []})")});
    EXPECT_EQ(none.code, 0);
    EXPECT_EQ(none.out, "");

    const CliRun refused = cli({"check", write("refused.lumeva", R"({"format": "lumeva-layout", "objects": [
      {"type": "barcode", "content": "a_b", "barcode_type": "CODE39"}]})")});
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err.rfind("Zeichnen fehlgeschlagen: ", 0), 0u) << refused.err;

    EXPECT_EQ(cli({"check"}).code, 2);
    EXPECT_EQ(cli({"check", path("narrow.lumeva"), "--force"}).code, 2);
}

const char* FIELDS = R"({"format": "lumeva-layout", "objects": [
  {"type": "barcode", "x": 4, "y": 60, "width": 160, "height": 60, "content": "{{Nr}}", "barcode_type": "code39"}
]})";

TEST_F(CliCheck, CodesWithFieldsAreReportedAsFieldsAndNotSentUnlessForced)
{
    const std::string fields = write("fields.lumeva", FIELDS);
    const CliRun check = cli({"check", fields});
    EXPECT_EQ(check.code, 1);
    EXPECT_EQ(check.out, "{\"index\": 0, \"type\": \"barcode\", \"barcode_type\": \"code39\", \"content\": \"{{Nr}}\", "
                         "\"readable\": false, \"reason\": \"felder\", \"module_px\": 0}\n");
    const std::string message = "Der Barcode „{{Nr}}“ enthält Felder, die nicht gefüllt sind; eine Serie füllt sie je Zeile.\n"
                                "lumeva-cli series LAYOUT DATEN.csv füllt die Felder je Zeile und schreibt die Tags.\n";
    EXPECT_EQ(check.err, message);
    // It draws: the placeholder, no failure.
    EXPECT_EQ(cli({"render", fields, "-o", path("fields.png")}).code, 0);

    const CliRun refused = cli({"send", fields});
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err, message + "Nicht gesendet; --force sendet trotzdem.\n");
    EXPECT_EQ(cli({"send", fields, "--force"}).err, "Der PC/SC-Dienst läuft nicht (pcscd)\n");
}

TEST_F(CliCheck, SendRefusesUnreadableCodesBeforeAnyReaderUnlessForced)
{
    const std::string narrow = write("narrow.lumeva", NARROW);
    const CliRun refused = cli({"send", narrow});
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err,
              "Der Barcode „1234567890128“ ist so nicht lesbar (zu schmal).\n"
              "Nicht gesendet; --force sendet trotzdem.\n");

    // Forced, and with every code readable, the send goes on to the readers.
    for (const auto& args : {std::vector<std::string>{"send", narrow, "--force"},
                             std::vector<std::string>{"send", "--force", narrow, "--reader", "R"},
                             std::vector<std::string>{"send", write("readable.lumeva", READABLE)}}) {
        const CliRun r = cli(args);
        EXPECT_EQ(r.code, 1) << ::testing::PrintToString(args);
        EXPECT_EQ(r.err, "Der PC/SC-Dienst läuft nicht (pcscd)\n") << ::testing::PrintToString(args);
    }
}

}  // namespace
