// What start-up tells the operator about the outcome of EnumerateScanners,
// and whether it goes on.
#pragma once

namespace tqx {

class Operator;

// The message for an enumeration result, 0 for none.
int EnumerationMessage(int result);

// Shows the result's message (once) and returns true when start-up goes on:
// a supported scanner is open, with or without unsupported ones beside it.
bool ReportEnumeration(int result, Operator& op);

}  // namespace tqx
