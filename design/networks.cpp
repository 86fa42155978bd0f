// SPDX-License-Identifier: MIT
#include "design/networks.h"

#include <array>

#include "design/network_drawings.h"

namespace design {

namespace {

using pads::NetworkKind;

constexpr std::string_view kTeeAliases[] = {"tee"};
constexpr std::string_view kPiAliases[] = {"\xCF\x80"};  // π

constexpr std::array<NetworkNames, 7> kNetworks{{
    {.kind = NetworkKind::Tee,
     .name = "t",
     .aliases = kTeeAliases,
     .title = "T",
     .drawing = kTeeDrawing,
     .drawingLowerOut = kTeeDrawing},
    {.kind = NetworkKind::Pi,
     .name = "pi",
     .aliases = kPiAliases,
     .title = "PI",
     .drawing = kPiDrawing,
     .drawingLowerOut = kPiDrawing},
    {.kind = NetworkKind::BridgedTee,
     .name = "bridged-t",
     .title = "bridged T",
     .drawing = kBridgedTeeDrawing,
     .drawingLowerOut = kBridgedTeeDrawing},
    {.kind = NetworkKind::MinimumLoss,
     .name = "l",
     .title = "L",
     .drawing = kLShuntInDrawing,
     .drawingLowerOut = kLShuntOutDrawing},
    {.kind = NetworkKind::BalancedTee,
     .name = "h",
     .title = "H",
     .drawing = kBalancedTeeDrawing,
     .drawingLowerOut = kBalancedTeeDrawing},
    {.kind = NetworkKind::BalancedPi,
     .name = "o",
     .title = "O",
     .drawing = kBalancedPiDrawing,
     .drawingLowerOut = kBalancedPiDrawing},
    {.kind = NetworkKind::Splitter,
     .name = "splitter",
     .title = "splitter",
     .drawing = kSplitterDrawing,
     .drawingLowerOut = kSplitterDrawing},
}};

constexpr bool inKindOrder() {
  for (std::size_t i = 0; i < kNetworks.size(); ++i) {
    if (static_cast<std::size_t>(kNetworks[i].kind) != i) return false;
  }
  return true;
}
static_assert(inKindOrder(), "one row a network kind, in the order of NetworkKind");

const NetworkNames& namesOf(NetworkKind kind) {
  return kNetworks[static_cast<std::size_t>(kind)];
}

// Whether `word` is `name` with its ASCII letters in any case.
bool sameWord(std::string_view word, std::string_view name) {
  if (word.size() != name.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    char c = word[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != name[i]) return false;
  }
  return true;
}

}  // namespace

std::span<const NetworkNames> designNetworks() {
  return kNetworks;
}

std::optional<pads::NetworkKind> networkNamed(std::string_view word) {
  for (const NetworkNames& network : kNetworks) {
    if (sameWord(word, network.name)) return network.kind;
    for (const std::string_view alias : network.aliases) {
      if (sameWord(word, alias)) return network.kind;
    }
  }
  return std::nullopt;
}

std::string_view networkName(NetworkKind kind) {
  return namesOf(kind).name;
}

std::string_view networkTitle(NetworkKind kind) {
  return namesOf(kind).title;
}

std::string networkNameList() {
  std::string list;
  for (const NetworkNames& network : kNetworks) list += std::string(network.name) + ", ";
  list.resize(list.size() - 2);
  return list + " or " + std::string(kStepName);
}

std::string_view networkDrawing(NetworkKind kind, double impedanceIn, double impedanceOut) {
  const NetworkNames& names = namesOf(kind);
  // The L's series resistor goes on the higher-impedance side, its shunt across the lower.
  return impedanceIn < impedanceOut ? names.drawing : names.drawingLowerOut;
}

}  // namespace design
