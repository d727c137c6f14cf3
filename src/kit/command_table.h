// SPDX-License-Identifier: MIT
// A form's command table: which handler runs for which event on which control.
#pragma once

#include <cstddef>
#include <span>

namespace gridmere {

enum class CommandEvent {
  Clicked,    // a push button or radio button was clicked; carries its id
  Destroyed,  // the form's window is being destroyed; id 0
};

template <class Form>
struct CommandEntry {
  CommandEvent event;
  int controlId;
  void (Form::*handler)();
};

// Runs the handler of the first entry matching event and controlId; false when none
// matches, so the caller can pass the command on to its base.
template <class Form>
bool DispatchCommand(Form& form, std::span<const CommandEntry<Form>> table, CommandEvent event,
                     int controlId) {
  for (const CommandEntry<Form>& entry : table) {
    if (entry.event == event && entry.controlId == controlId) {
      (form.*entry.handler)();
      return true;
    }
  }
  return false;
}

}  // namespace gridmere
