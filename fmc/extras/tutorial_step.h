#pragma once
// One step of a tutorial: the CDU key to press, the page on which it counts, the text put into
// the scratchpad for the user to enter and the voice that explains the step. A tutorial file
// is a plain sequence of 66-byte step images, no header.

#include <array>
#include <cstdint>

#include "runtime/fixed_text.h"
#include "runtime/record_image.h"

namespace lunavex {

struct TutorialStep {
  runtime::FixedText<8> key;    // pressed-image name of the key ("lsk_1l", "InitRef"), or "EXEC"
  std::int16_t spare1 = 0;      // read and kept, not used
  std::int16_t spare2 = 0;
  std::int16_t spare3 = 0;
  std::int16_t page = 0;        // the page id on which the key counts; -1 any page
  runtime::FixedText<25> text;  // scratchpad text of the step; blank for none
  runtime::FixedText<25> wav;   // voice file name, without folder and extension
};

using TutorialStepImage = runtime::RecordImage<&TutorialStep::key, &TutorialStep::spare1, &TutorialStep::spare2,
                                               &TutorialStep::spare3, &TutorialStep::page, &TutorialStep::text,
                                               &TutorialStep::wav>;
static_assert(TutorialStepImage::size == 66);
static_assert(TutorialStepImage::offset_of<&TutorialStep::spare1>() == 8);
static_assert(TutorialStepImage::offset_of<&TutorialStep::page>() == 14);
static_assert(TutorialStepImage::offset_of<&TutorialStep::text>() == 16);
static_assert(TutorialStepImage::offset_of<&TutorialStep::wav>() == 41);

// The step table holds one entry past the last step (an empty end entry), so 199 steps fit.
inline constexpr std::size_t kTutorialTableEntries = 200;
inline constexpr std::int16_t kMostTutorialSteps = 199;

using TutorialStepTable = std::array<TutorialStep, kTutorialTableEntries>;

}  // namespace lunavex
