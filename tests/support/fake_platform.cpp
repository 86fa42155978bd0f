// SPDX-License-Identifier: MIT
#include "tests/support/fake_platform.h"

namespace testing_support {

using console::KeyPress;

// Each byte becomes a step of its own at the back of the queue, so type("ab") takes two
// collectKeys calls to deliver. An empty text adds no step.
FakePlatform& FakePlatform::type(std::string_view characters) {
  for (unsigned char c : characters)
    script_.push_back({Event{Event::Kind::Key, KeyPress::character(c)}});
  return *this;
}

FakePlatform& FakePlatform::typeAhead(std::string_view characters) {
  std::vector<Event> step;
  // An empty text still leaves an empty step behind, which uses up one collectKeys call without
  // giving a key.
  for (unsigned char c : characters)
    step.push_back(Event{Event::Kind::Key, KeyPress::character(c)});
  script_.push_back(std::move(step));
  return *this;
}

FakePlatform& FakePlatform::pressExtended(std::uint8_t code) {
  script_.push_back({Event{Event::Kind::Key, KeyPress::extended(code)}});
  return *this;
}

FakePlatform& FakePlatform::pressBreak() {
  script_.push_back({Event{Event::Kind::Break, {}}});
  return *this;
}

FakePlatform& FakePlatform::nextStep() {
  script_.emplace_back();
  return *this;
}

FakePlatform& FakePlatform::addKey(KeyPress key) {
  // back() needs a step to exist, so the first key makes one. Otherwise the key joins the last
  // step, even one that type() made.
  if (script_.empty()) script_.emplace_back();
  script_.back().push_back(Event{Event::Kind::Key, key});
  return *this;
}

FakePlatform& FakePlatform::addBreak() {
  if (script_.empty()) script_.emplace_back();
  script_.back().push_back(Event{Event::Kind::Break, {}});
  return *this;
}

void FakePlatform::collectKeys(console::KeySink& sink) {
  // Tested before any delivery, so the end of input comes one call after the last step, not
  // together with it.
  if (script_.empty()) {
    sink.endOfInput();
    return;
  }
  for (const Event& event : script_.front()) {
    if (event.kind == Event::Kind::Break) {
      sink.pressBreak();
    } else {
      sink.pressKey(event.key);
    }
  }
  // Dropped only after the loop, which reads the events in place.
  script_.pop_front();
}

void FakePlatform::pause(console::KeySink&, std::chrono::milliseconds length) {
  ++pauses;
  lastPause = length;
}

}  // namespace testing_support
