#pragma once

#include "app/app.h"
#include "app/dialogs.h"
#include "app/reader_client.h"

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lumeva::test {

// Answers the window's dialogs from queues and records what was asked.
class ScriptedDialogs : public Dialogs {
public:
    struct Call {
        std::string kind;  // "open", "save", "question", "error"
        QString title;
        QString text;
        std::vector<FileFilter> filters;
        QString default_suffix;
        QString initial_name;
    };

    std::deque<std::optional<QString>> file_answers;  // open and save dialogs, in turn
    std::deque<bool> question_answers;
    std::vector<Call> calls;

    std::optional<QString> open_file(QWidget*, const QString& title, const std::vector<FileFilter>& filters) override;
    std::optional<QString> save_file(QWidget*, const QString& title, const std::vector<FileFilter>& filters,
                                     const QString& default_suffix, const QString& initial_name) override;
    bool ask_yes_no(QWidget*, const QString& title, const QString& text) override;
    void show_error(QWidget*, const QString& title, const QString& text) override;

    std::optional<QString> next_file_answer();
    std::vector<Call> of_kind(const std::string& kind) const;
    std::vector<QString> errors() const;
};

// A reader client without PC/SC: a list of readers, scripted connect failures,
// and a record of what was sent.
class FakeReader : public ReaderClient {
public:
    std::vector<std::string> readers;
    std::vector<std::string> connect_failures;  // thrown by connect, one per call, while any remain
    bool fail_every_connect = false;
    std::string connect_failure_text = "Card absent";
    std::vector<std::string> connect_names;
    std::vector<std::vector<std::uint8_t>> sent;
    std::vector<double> packet_delays;
    std::function<void()> on_send;  // runs inside the send, to look at the window meanwhile
    bool is_connected = false;
    int disconnects = 0;

    std::vector<std::string> list_readers() override { return readers; }
    void connect(const std::string& name) override;
    void disconnect() override
    {
        ++disconnects;
        is_connected = false;
    }
    void send_picksmart_image(const std::vector<std::uint8_t>& bitmap, double packet_delay) override;
    bool connected() const override { return is_connected; }
};

// The window as the tests build it: scripted dialogs, a fake reader, recorded
// pauses, no polling timer, and the icons of the build (or none).
struct Harness {
    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
    FakeReader* reader = nullptr;  // owned by the window
    std::vector<double> pauses;
    std::vector<QUrl> opened_urls;
    std::unique_ptr<App> app;

    explicit Harness(Facilities facilities = all_facilities(), std::filesystem::path base_dir = built_assets(),
                     std::vector<std::string> readers = {});
    ~Harness();

    static Facilities all_facilities();
    static std::filesystem::path built_assets();
};

// Picture file of the given size with every pixel black.
std::filesystem::path write_picture(const QTemporaryDir& dir, const QString& name, int w, int h,
                                    const char* format = "PNG");

}  // namespace lumeva::test
