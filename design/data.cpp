// SPDX-License-Identifier: MIT
#include "design/data.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "design/fields.h"
#include "design/json_layout.h"
#include "design/shortest_decimal.h"
#include "pads/network.h"

namespace design {

namespace {

// Each field as JSON: null, a number or a string.
template <class Of>
void writeFields(JsonLayout& json, std::span<const Field<Of>> fields, const Of& of) {
  for (const Field<Of>& field : fields) {
    const FieldValue value = field.value(of);
    if (const double* number = std::get_if<double>(&value)) {
      json.field(field.name, *number);
    } else if (const std::string_view* word = std::get_if<std::string_view>(&value)) {
      json.field(field.name, *word);
    } else {
      json.field(field.name, std::optional<double>());
    }
  }
}

// The object of `key`, or null without it.
template <class Of>
void writeObject(JsonLayout& json, const JsonKey& key, std::span<const Field<Of>> fields,
                 const std::optional<Of>& of) {
  json.key(key);
  if (!of) {
    json.null();
    return;
  }
  json.beginObject();
  writeFields(json, fields, *of);
  json.endObject();
}

// The runners-up: each resistor's value by name, and what they give.
void writeAlternatives(JsonLayout& json, const pads::PadDesign& d) {
  json.key("alternatives"_key);
  json.beginArray();
  for (const pads::Alternative& a : d.alternatives) {
    json.beginObject();
    json.key("values"_key);
    json.beginObject();
    for (std::size_t i = 0; i < a.values.size(); ++i) json.field(d.resistors[i].name, a.values[i]);
    json.endObject();
    json.field("loss"_key, a.figures.loss);
    json.field("returnLossIn"_key, a.figures.in.returnLoss);
    json.field("returnLossOut"_key, a.figures.out.returnLoss);
    json.endObject();
  }
  json.endArray();
}

void writeComplex(JsonLayout& json, const JsonKey& name, pads::Complex s) {
  json.key(name);
  json.beginArray();
  json.number(s.re);
  json.number(s.im);
  json.endArray();
}

// A limit's frequency in Hz, null where it holds over the whole sweep or not even at its
// first frequency.
void writeBandwidth(JsonLayout& json, const pads::Bandwidth& b) {
  json.beginObject();
  json.field("flatness"_key, b.flatness);
  json.field("returnLossLimit"_key, b.returnLossLimit);
  json.field("flatTo"_key, b.flatTo);
  json.field("flatThroughSweep"_key, b.flatThroughSweep);
  json.field("matchedTo"_key, b.matchedTo);
  json.field("matchedThroughSweep"_key, b.matchedThroughSweep);
  json.endObject();
}

void writeValues(JsonLayout& json, const std::vector<pads::ResistorFigures>& resistors,
                 bool standard) {
  json.beginObject();
  for (const pads::ResistorFigures& r : resistors) {
    json.field(r.name, standard && r.standard ? *r.standard : r.exact);
  }
  json.endObject();
}

void writeFrequencyResponse(JsonLayout& json, const pads::PadDesign& d) {
  json.key("frequencyResponse"_key);
  if (!d.response) {
    json.null();
    json.key("bandwidth"_key);
    json.null();
    json.key("twoSections"_key);
    json.null();
    return;
  }
  json.beginArray();
  for (const pads::ResponsePoint& p : d.response->points) {
    json.beginObject();
    json.field("frequency"_key, p.frequency);
    writeComplex(json, "s11"_key, p.s(0, 0));
    writeComplex(json, "s21"_key, p.s(1, 0));
    writeComplex(json, "s12"_key, p.s(0, 1));
    writeComplex(json, "s22"_key, p.s(1, 1));
    json.field("loss"_key, p.loss());
    json.field("returnLossIn"_key, p.returnLossIn());
    json.field("returnLossOut"_key, p.returnLossOut());
    json.endObject();
  }
  json.endArray();
  json.key("bandwidth"_key);
  writeBandwidth(json, d.response->bandwidth);
  json.key("twoSections"_key);
  if (!d.twoSections) {
    json.null();
    return;
  }
  const bool standard = d.request.series.has_value();
  json.beginObject();
  json.field("sectionLoss"_key, d.twoSections->sectionLoss);
  json.key("first"_key);
  writeValues(json, d.twoSections->first, standard);
  json.key("second"_key);
  writeValues(json, d.twoSections->second, standard);
  json.key("bandwidth"_key);
  writeBandwidth(json, d.twoSections->response.bandwidth);
  json.endObject();
}

}  // namespace

void writePackage(JsonLayout& json, const std::optional<pads::Package>& package, double ambient) {
  json.key("package"_key);
  if (!package) {
    json.null();
    return;
  }
  const pads::Package& p = *package;
  json.beginObject();
  json.field("name"_key, p.name);
  json.field("film"_key, pads::filmName(p.film));
  json.field("ambient"_key, ambient);
  json.field("ratedPower"_key, p.ratedPower);
  json.field("deratedPower"_key, pads::deratedPower(p, ambient));
  json.field("zeroPowerTemperature"_key, p.zeroPowerTemperature);
  json.field("thermalResistance"_key, p.thermalResistance);
  json.endObject();
}

void writeResistorFigures(JsonLayout& json, const pads::ResistorFigures& r) {
  writeFields(json, resistorFields(), r);
  json.field("connection"_key, connectionName(r.connection));
  json.key("parts"_key);
  json.beginArray();
  for (const pads::PartFigures& part : r.parts) {
    json.beginObject();
    json.field("value"_key, part.value);
    json.field("powerStandard"_key, part.powerStandard);
    json.field("rating"_key, part.rating);
    json.field("deratedRating"_key, part.deratedRating);
    json.field("margin"_key, part.margin);
    json.field("filmTemperature"_key, part.filmTemperature);
    json.endObject();
  }
  json.endArray();
}

namespace {

void writeDesignObject(JsonLayout& json, const pads::PadDesign& d) {
  json.beginObject();
  writeFields(json, designFields(), d);
  json.key("ways"_key);
  if (d.request.network == pads::NetworkKind::Splitter) {
    json.number(d.request.ways);
  } else {
    json.null();
  }
  writePackage(json, d.request.package, d.request.ambient);
  json.key("resistors"_key);
  json.beginArray();
  for (const pads::ResistorFigures& r : d.resistors) {
    json.beginObject();
    writeResistorFigures(json, r);
    json.field("powerOutputOpen"_key, r.powerOutputOpen);
    json.field("powerOutputShorted"_key, r.powerOutputShorted);
    json.field("overloadedOutputOpen"_key, r.overloadedOutputOpen);
    json.field("overloadedOutputShorted"_key, r.overloadedOutputShorted);
    json.endObject();
  }
  json.endArray();
  writeObject(json, "withStandard"_key, matchFields(), d.withStandard);
  writeAlternatives(json, d);
  writeObject(json, "tolerance"_key, toleranceFields(), d.tolerance);
  json.field("isolation"_key, d.isolation);
  writeFrequencyResponse(json, d);
  json.endObject();
}

// CSV text written at a cursor into a buffer that is reused, the room for each piece (of a
// known longest size) made ahead of it; never cleared, as only what is written is read.
class CsvText {
 public:
  // What is written so far.
  std::string_view text() const { return {buffer_.get(), size_}; }
  void clear() { size_ = 0; }
  void word(std::string_view word) {
    std::memcpy(room(word.size()), word.data(), word.size());
    size_ += word.size();
  }
  void comma() {
    *room(1) = ',';
    ++size_;
  }
  // The shortest text that reads back as the same double; nothing for none. With `known` (a
  // table's), the text is kept, and a number kept before is written as it is.
  void number(std::optional<double> value, KnownNumbers* known) {
    if (!value || !std::isfinite(*value)) return;
    static_assert(KnownNumbers::kLongest <= kShortestDecimalRoom);
    char* const at = room(kShortestDecimalRoom);
    char* end = known ? known->write(at, *value) : nullptr;
    if (!end) {
      end = writeShortestDecimal(at, *value);
      if (known) known->keep(*value, std::string_view(at, static_cast<std::size_t>(end - at)));
    }
    size_ = static_cast<std::size_t>(end - buffer_.get());
  }
  void count(long long value) {
    char* const at = room(kShortestDecimalRoom);
    size_ = static_cast<std::size_t>(std::to_chars(at, at + kShortestDecimalRoom, value).ptr -
                                     buffer_.get());
  }

 private:
  // Room for `size` more characters at the cursor.
  char* room(std::size_t size) {
    if (room_ - size_ < size) grow(size);
    return buffer_.get() + size_;
  }
  void grow(std::size_t size) {
    room_ = std::max(2 * room_, size_ + size + 1024);
    std::unique_ptr<char[]> larger(new char[room_]);
    if (size_ > 0) std::memcpy(larger.get(), buffer_.get(), size_);
    buffer_ = std::move(larger);
  }

  std::unique_ptr<char[]> buffer_;
  std::size_t size_ = 0;  // the characters written
  std::size_t room_ = 0;  // the characters of buffer_
};

// A figure as a CSV field: the shortest text of a number, a word as it is, empty for none.
void writeField(CsvText& row, const FieldValue& value, KnownNumbers* known) {
  if (const double* number = std::get_if<double>(&value)) {
    row.number(*number, known);
  } else if (const std::string_view* word = std::get_if<std::string_view>(&value)) {
    row.word(*word);
  }
}

// The fields of `of`, each followed by a comma; as many empty ones without it.
template <class Of>
void writeFields(CsvText& row, std::span<const Field<Of>> fields, const Of* of,
                 KnownNumbers* known) {
  for (const Field<Of>& each : fields) {
    if (of) writeField(row, each.value(*of), known);
    row.comma();
  }
}

// The header's names of `fields`, each followed by a comma, after `prefix`.
template <class Of>
std::string csvNames(std::span<const Field<Of>> fields, std::string_view prefix = {}) {
  std::string names;
  for (const Field<Of>& each : fields) {
    names += prefix;
    names += each.name.name();
    names += ',';
  }
  return names;
}

// A resistor's first part in its package, each of its parts alike but for a pair's shares,
// and the resistor with the output open and shorted: empty fields without a package.
void writePackageFigures(CsvText& row, const pads::ResistorFigures& r, KnownNumbers* known) {
  const pads::PartFigures& p = r.parts.front();
  // None (not a number, an empty field) where the part dissipates nothing.
  const double partPower =
      p.margin && p.deratedRating ? *p.deratedRating / *p.margin : std::nan("");
  const bool rated = r.powerOutputOpen.has_value();
  for (const std::optional<double> figure :
       {std::optional(partPower), p.deratedRating, p.margin, p.filmTemperature, r.powerOutputOpen,
        r.powerOutputShorted}) {
    row.number(figure, known);
    row.comma();
  }
  if (rated) row.word(r.overloadedOutputOpen ? "true" : "false");
  row.comma();
  if (rated) row.word(r.overloadedOutputShorted ? "true" : "false");
}

// The fields that every row of a design shares, written one after another into one text: up
// to its first resistor's, after it (up to `withStandardEnd`), and after its connection and
// parts.
struct DesignColumns {
  CsvText text;
  std::size_t designEnd = 0;
  std::size_t withStandardEnd = 0;

  std::string_view design() const { return text.text().substr(0, designEnd); }
  std::string_view withStandard() const {
    return text.text().substr(designEnd, withStandardEnd - designEnd);
  }
  std::string_view toleranceToPackage() const { return text.text().substr(withStandardEnd); }
};

void writeDesignColumns(DesignColumns& c, const pads::PadDesign& d, KnownNumbers* known) {
  CsvText& rest = c.text;
  rest.clear();
  writeFields(rest, designFields(), &d, known);
  c.designEnd = rest.text().size();
  writeFields(rest, matchFields(), d.withStandard ? &*d.withStandard : nullptr, known);
  c.withStandardEnd = rest.text().size();
  writeFields(rest, toleranceFields(), d.tolerance ? &*d.tolerance : nullptr, known);
  const pads::DesignRequest& q = d.request;
  if (q.network == pads::NetworkKind::Splitter) {
    rest.count(q.ways);
    rest.comma();
    rest.number(d.isolation, known);
  } else {
    rest.comma();
  }
  rest.comma();
  if (q.package) {
    rest.word(q.package->name);
    rest.comma();
    rest.word(pads::filmName(q.package->film));
    rest.comma();
    rest.number(q.ambient, known);
  } else {
    rest.word(",,");
  }
  rest.comma();
}

// A design as an object of its own, or as an element of a table's array; a table's rows repeat
// their numbers (the standard values and their figures).
class JsonRowFormatter final : public RowFormatter {
 public:
  explicit JsonRowFormatter(bool asArray) : json_(text_, asArray), asArray_(asArray) {
    // A table's designs are written a block at a time.
    if (asArray_) json_.holdBack();
  }
  void format(const pads::PadDesign& design, int row, std::string& text) override {
    json_.appendTo(text);
    // The array opens with the first design.
    if (asArray_) json_.arrayElement(row == 0);
    writeDesignObject(json_, design);
    if (!asArray_) text += '\n';
  }
  void endBlock(std::string& text) override {
    json_.appendTo(text);
    json_.writeHeld();
  }

 private:
  std::string text_;  // where the layout starts, before its first design is given a text
  JsonLayout json_;
  bool asArray_;
};

// A design's rows, one a resistor; a table's numbers kept from row to row.
class CsvRowFormatter final : public RowFormatter {
 public:
  explicit CsvRowFormatter(bool table) : table_(table) {}
  void format(const pads::PadDesign& d, int, std::string& text) override {
    KnownNumbers* const known = table_ ? &known_ : nullptr;
    writeDesignColumns(shared_, d, known);
    CsvText& row = row_;
    row.clear();
    for (const pads::ResistorFigures& r : d.resistors) {
      row.word(shared_.design());
      writeFields(row, resistorFields(), &r, known);
      row.word(shared_.withStandard());
      row.word(connectionName(r.connection));
      row.comma();
      if (r.parts.size() > 0) row.number(r.parts[0].value, known);
      row.comma();
      if (r.parts.size() > 1) row.number(r.parts[1].value, known);
      row.comma();
      row.word(shared_.toleranceToPackage());
      row.count(static_cast<long long>(r.parts.size()));
      row.comma();
      writePackageFigures(row, r, known);
      row.word("\n");
    }
    text += row.text();
  }

 private:
  KnownNumbers known_;
  DesignColumns shared_;  // the design's, reused from design to design
  CsvText row_;           // the design's rows, reused
  bool table_;
};

}  // namespace

std::unique_ptr<RowFormatter> JsonWriter::formatter() const {
  return std::make_unique<JsonRowFormatter>(asArray_);
}

void JsonWriter::finish() {
  if (!asArray_) return;
  JsonLayout json(out_);
  json.arrayElement(false);
  json.endArray();
  out_ << '\n';
}

void CsvWriter::begin() {
  out_ << csvNames(designFields()) << csvNames(resistorFields())
       << csvNames(matchFields(), "withStandard.") << "connection,part1,part2,"
       << csvNames(toleranceFields(), "tolerance.")
       << "ways,isolation,package,film,ambient,partCount,partPower,deratedRating,margin,"
          "filmTemperature,powerOutputOpen,powerOutputShorted,overloadedOutputOpen,"
          "overloadedOutputShorted\n";
}

std::unique_ptr<RowFormatter> CsvWriter::formatter() const {
  return std::make_unique<CsvRowFormatter>(table_);
}

}  // namespace design
