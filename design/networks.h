// SPDX-License-Identifier: MIT
#pragma once
// The networks as the design command names, titles and draws them: one row a kind, the only
// place where a network's name or alias is spelled.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "pads/network.h"

namespace design {

struct NetworkNames {
  pads::NetworkKind kind;
  std::string_view name;                           // the command's word: "t", "pi", "bridged-t"
  std::span<const std::string_view> aliases = {};  // other words for it: "tee", "π"
  std::string_view title;                          // in a sentence: "T", "PI", "bridged T"
  std::string_view drawing;                        // rows separated by '\n'
  // The drawing when the lower impedance is at the output, where it differs (the L's shunt).
  std::string_view drawingLowerOut;
};

// Every network, in the order of pads::NetworkKind.
std::span<const NetworkNames> designNetworks();

// The kind that `word` names, its name or an alias in any case of ASCII letters; none for a
// word that names no network.
std::optional<pads::NetworkKind> networkNamed(std::string_view word);

std::string_view networkName(pads::NetworkKind kind);
std::string_view networkTitle(pads::NetworkKind kind);

// The word after `design` that asks for a step attenuator, a bank of the networks' sections
// rather than a network of its own.
inline constexpr std::string_view kStepName = "step";

// Every network's name, then the step attenuator's: "t, pi, bridged-t, l, h, o, splitter or
// step".
std::string networkNameList();

// The schematic of the network between the two impedances, rows separated by '\n'.
std::string_view networkDrawing(pads::NetworkKind kind, double impedanceIn, double impedanceOut);

}  // namespace design
