#include "model/results.h"

namespace conformance {

// Spelled exactly as a row of profileContracts(), so that contractOf finds its contract.
const char* const kJudgedProfile = "rfc8259";

static_assert(namesInValueOrder<Expectation>() && namesInValueOrder<Outcome>() &&
                  namesInValueOrder<RoundTripOutcome>() &&
                  namesInValueOrder<ReferenceOutcome>() &&
                  namesInValueOrder<ValueOutcome>() &&
                  namesInValueOrder<TextOutcome>() &&
                  namesInValueOrder<Check>() && namesInValueOrder<Fault>() &&
                  namesInValueOrder<PeerOutcome>() &&
                  namesInValueOrder<Majority>(),
              "a name table out of its enum's order");

const char* expectationName(Expectation expectation) {
  return enumName(expectation);
}
const char* outcomeName(Outcome outcome) { return enumName(outcome); }
const char* roundTripName(RoundTripOutcome outcome) { return enumName(outcome); }
const char* referenceName(ReferenceOutcome outcome) { return enumName(outcome); }
const char* valueName(ValueOutcome outcome) { return enumName(outcome); }
const char* textName(TextOutcome outcome) { return enumName(outcome); }
const char* peerOutcomeName(PeerOutcome outcome) { return enumName(outcome); }

} // namespace conformance
