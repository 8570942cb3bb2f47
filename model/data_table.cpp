// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/data_table.h"

#include "model/errors.h"
#include "model/file_io.h"
#include "model/text_encoding.h"
#include "model/translate.h"
#include "model/unicode_text.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <unordered_map>

namespace lumeva {

namespace {

// Turns the bytes of an exported table into a header and rows of equal width. The bytes become
// UTF-8 first, then the separator comes from a hint line or from counting in the header, and a
// parser cuts the text into records that remember their file line. Empty records at the end are
// dropped, the first remaining record becomes the column names and the others are checked against
// its width. A violated rule throws with a message for the user, so a caller gets a complete table
// or none.
constexpr char _NO_SEPARATOR = '\0';  // a NUL never reaches the parser

std::string _line_text(std::size_t line)
{
    return std::to_string(line);
}

bool _is_line_end(char c)
{
    return c == '\n' || c == '\r';
}

// The separator of the header line: the most frequent of tab, semicolon and comma
// outside quotes, up to the first line break outside quotes.
char _detect_separator(std::string_view text)
{
    // A header "a;b,c;d" counts two semicolons and one comma, so the semicolon wins and "b,c"
    // stays one field name.
    std::size_t tabs = 0, semicolons = 0, commas = 0;
    bool quoted = false;
    for (const char c : text) {
        // A doubled quote inside a quoted name flips the state twice and so leaves it as it was.
        if (c == '"') quoted = !quoted;
        else if (quoted) continue;
        else if (_is_line_end(c)) break;
        else if (c == '\t') ++tabs;
        else if (c == ';') ++semicolons;
        else if (c == ',') ++commas;
    }
    if (tabs == 0 && semicolons == 0 && commas == 0) return _NO_SEPARATOR;
    // The order of these tests settles ties: tab before semicolon, semicolon before comma.
    if (tabs >= semicolons && tabs >= commas) return '\t';
    return semicolons >= commas ? ';' : ',';
}

// A spreadsheet's hint line "sep=;" before the header: the separator it names
// and the byte after its line end; nullopt when the text starts otherwise.
std::optional<std::pair<char, std::size_t>> _separator_hint(std::string_view text)
{
    constexpr std::string_view MARK = "sep=";
    // The text must hold the mark and at least one more byte, which makes the reads up to
    // text[MARK.size()] valid.
    if (text.size() < MARK.size() + 1) return std::nullopt;
    for (std::size_t i = 0; i < MARK.size(); ++i) {
        // Only the text is lowered, since MARK is already in lower case; "SEP=;" is accepted too.
        if (std::tolower(static_cast<unsigned char>(text[i])) != MARK[i]) return std::nullopt;
    }
    const char separator = text[MARK.size()];
    // A quote or line end would clash with the parser's own syntax, and a byte from 0x80 up is
    // only part of a UTF-8 character, so none of them can separate fields.
    if (separator == _NO_SEPARATOR || separator == '"' || _is_line_end(separator) ||
        static_cast<unsigned char>(separator) >= 0x80)
        return std::nullopt;
    std::size_t end = MARK.size() + 1;
    // More text after the separator means an ordinary header such as "sep=value", which is then
    // parsed as one.
    if (end < text.size() && !_is_line_end(text[end])) return std::nullopt;
    // CR, LF and CR LF each count as one line end. When the hint is the whole text, end equals its
    // size and the parser starts out done.
    if (end < text.size() && text[end] == '\r') ++end;
    if (end < text.size() && text[end] == '\n') ++end;
    return std::pair{separator, end};
}

// One row before any check of its width. The line is where the row starts, which differs from its
// position in the list once a quoted field spans several lines.
struct _Record {
    std::vector<std::string> fields;
    std::size_t line = 1;
};

// Splits the text into records; each knows the file line where it starts.
class _Parser {
public:
    // Parses text from byte pos, which is the start of file line `line`.
    _Parser(std::string_view text, char separator, std::size_t pos = 0, std::size_t line = 1)
        : text_(text), separator_(separator), pos_(pos), line_(line)
    {
    }

    // True once the text is used up. A line break at the very end therefore starts no further
    // record.
    bool done() const { return pos_ >= text_.size(); }

    // Reads one field at a time until a line end or the end of the text. After a separator it
    // always reads another field, even at the end of the text, so "a;" gives the two fields "a"
    // and "". Call it only while done() is false.
    _Record next()
    {
        _Record record;
        record.line = line_;
        for (;;) {
            record.fields.push_back(field());
            // The count runs over all records of this parser, so the limit also stops a file of
            // many short rows while it is being read.
            if (++fields_seen_ > MAX_DATA_TABLE_FIELDS)
                throw LumevaError(fill_text(tr_text("DataTable", "Die Tabelle hat zu viele Felder (mehr als %1)"),
                                            {std::to_string(MAX_DATA_TABLE_FIELDS)}));
            if (done()) return record;
            const char c = text_[pos_];
            // field() stops only at a separator, a line end or the end of the text, so whatever is
            // not a separator here is a line end.
            if (c == separator_ && separator_ != _NO_SEPARATOR) {
                ++pos_;
                continue;
            }
            skip_line_end();
            return record;
        }
    }

private:
    // Expects pos_ on a CR or LF. CR LF is taken as one line end, so the line number goes up by
    // one.
    void skip_line_end()
    {
        if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
        ++pos_;
        ++line_;
    }

    // Without a separator only line ends and the end of the text close a field, which keeps each
    // line whole in a table of one column.
    bool at_field_end() const
    {
        if (done()) return true;
        const char c = text_[pos_];
        return _is_line_end(c) || (c == separator_ && separator_ != _NO_SEPARATOR);
    }

    // Reads one field and leaves pos_ on the character that ends it. Only a quote as the very
    // first character opens a quoted field; after a leading blank it is ordinary text. Blanks are
    // kept in both forms.
    std::string field()
    {
        if (done() || text_[pos_] != '"') {
            const std::size_t start = pos_;
            while (!at_field_end()) ++pos_;
            return std::string(text_.substr(start, pos_ - start));
        }
        // line_ moves on with line breaks inside the field, so the opening line is kept for the
        // message about a missing closing quote.
        const std::size_t opened_on = line_;
        ++pos_;
        std::string value;
        for (;;) {
            if (done())
                throw LumevaError(fill_text(tr_text("DataTable", "Zeile %1 der Datei: Ein Anführungszeichen wird "
                                                                 "nicht geschlossen"),
                                            {_line_text(opened_on)}));
            const std::size_t quote = text_.find('"', pos_);
            const std::size_t end = quote == std::string_view::npos ? text_.size() : quote;
            for (std::size_t i = pos_; i < end; ++i) {
                const char c = text_[i];
                // Counts each line break in the quoted text once: the CR of a CR LF is passed over
                // and its LF counted, while a lone CR counts itself.
                if (c == '\n' || (c == '\r' && !(i + 1 < text_.size() && text_[i + 1] == '\n'))) ++line_;
            }
            value.append(text_.substr(pos_, end - pos_));
            pos_ = end;
            // No further quote was found; the next turn of the loop throws.
            if (done()) continue;
            ++pos_;  // the quote
            // A second quote directly after the first stands for one quote in the value, and the
            // field goes on: "a""b" in quotes reads as a"b.
            if (!done() && text_[pos_] == '"') {
                value += '"';
                ++pos_;
                continue;
            }
            if (!at_field_end())
                throw LumevaError(fill_text(tr_text("DataTable", "Zeile %1 der Datei: Nach einem schließenden "
                                                                 "Anführungszeichen muss ein Trennzeichen oder das "
                                                                 "Zeilenende folgen"),
                                            {_line_text(line_)}));
            return value;
        }
    }

    std::string_view text_;
    char separator_;
    std::size_t pos_;
    std::size_t line_;
    std::size_t fields_seen_ = 0;
};

// A blank line is a record with one empty field, so it passes as well as ";;;" does. Fields
// holding only blanks are not empty here.
bool _all_empty(const _Record& r)
{
    return std::all_of(r.fields.begin(), r.fields.end(), [](const std::string& f) { return f.empty(); });
}

// Trims the names in place and hands them over. Uniqueness is tested after trimming, so "Preis"
// and " Preis " collide.
std::vector<std::string> _column_names(_Record header)
{
    // A blank first line would otherwise be reported as column 1 lacking a name, which is less
    // clear.
    if (header.fields.size() == 1 && is_blank(header.fields[0]))
        throw LumevaError(fill_text(tr_text("DataTable", "Zeile %1 der Datei: Die Kopfzeile mit den Spaltennamen ist "
                                                         "leer"),
                                    {_line_text(header.line)}));
    std::unordered_map<std::string, std::size_t> seen;
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        std::string& name = header.fields[i];
        name = std::string(strip_unicode_space(name));
        if (name.empty())
            throw LumevaError(fill_text(tr_text("DataTable", "Zeile %1 der Datei: Spalte %2 hat keinen Namen"),
                                        {_line_text(header.line), std::to_string(i + 1)}));
        // emplace leaves an existing entry alone, so seen[name] still gives the first column of
        // that name; both positions are reported from 1.
        if (!seen.emplace(name, i).second)
            throw LumevaError(fill_text(tr_text("DataTable", "Zeile %1 der Datei: Der Spaltenname „%2“ kommt "
                                                             "mehrfach vor (Spalten %3 und %4)"),
                                        {_line_text(header.line), name, std::to_string(seen[name] + 1),
                                         std::to_string(i + 1)}));
    }
    return std::move(header.fields);
}

}  // namespace

// Names are unique after parsing, so the first match is the only one.
std::size_t DataTable::column_index(std::string_view name) const
{
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i] == name) return i;
    }
    return std::string::npos;
}

DataTable parse_data_table(std::string_view bytes)
{
    // The parser keeps a view into this string, so it must live until the last record is read.
    const std::string text = text_file_to_utf8(bytes);
    const auto hint = _separator_hint(text);
    _Parser parser = hint ? _Parser(text, hint->first, hint->second, 2) : _Parser(text, _detect_separator(text));
    std::vector<_Record> records;
    while (!parser.done()) records.push_back(parser.next());
    while (!records.empty() && _all_empty(records.back())) records.pop_back();
    // Only empty records at the end were dropped. A blank line between rows stays: it fails the
    // width check in a wider table and is an empty value in a table of one column.
    if (records.empty())
        throw LumevaError(tr_text("DataTable", "Die Tabelle ist leer: Es fehlt die Kopfzeile mit den Spaltennamen"));

    DataTable table;
    table.columns = _column_names(std::move(records.front()));
    // Moving the header out took its fields, but its line number is a plain integer and can still
    // be read.
    if (records.size() == 1)
        throw LumevaError(fill_text(tr_text("DataTable", "Die Tabelle hat keine Datenzeilen: Nach der Kopfzeile "
                                                         "(Zeile %1 der Datei) folgt nichts"),
                                    {_line_text(records.front().line)}));
    table.rows.reserve(records.size() - 1);
    table.lines.reserve(records.size() - 1);
    for (std::size_t i = 1; i < records.size(); ++i) {
        _Record& r = records[i];
        // This check gives each row a field for every column, so an index from column_index() fits
        // all rows.
        if (r.fields.size() != table.columns.size())
            throw LumevaError(fill_text(tr_text("DataTable", "Zeile %1 der Datei: Anzahl der Felder %2, in der "
                                                             "Kopfzeile %3"),
                                        {_line_text(r.line), std::to_string(r.fields.size()),
                                         std::to_string(table.columns.size())}));
        table.rows.push_back(std::move(r.fields));
        // Pushed together with the row, so lines[k] belongs to rows[k].
        table.lines.push_back(r.line);
    }
    return table;
}

// The size limit goes to the reader along with the path, before any parsing.
DataTable read_data_table(const std::filesystem::path& path)
{
    return parse_data_table(read_file_text(path, MAX_DATA_TABLE_BYTES));
}

}  // namespace lumeva
