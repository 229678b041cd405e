// "Delete a major element.": the number, a confirmation, the removal.
#include "commands/commands.h"
#include "commands/electrical_notices.h"
#include "console/entry.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "model/store.h"
#include "terminal/console.h"

// Nothing is removed until two gates are passed: the number field must end with Enter, and the
// question must be answered Y.
MenuItem DeleteCommand() {
  if (Model.ElementCount <= 0) return MenuItem::NoSuggestion;  // no number could ever fit the field
  ConTextColour(LightGreen);
  ConWrite("Number of major element to be deleted: ");
  // The current element is the value the field starts from. Numbers count from 0, so a model of 5
  // elements takes 0 to 4.
  int32_t number = Model.CurrentElement;
  TerminatingKey key = ReadIntegerInRange(number, 3, ConWhereX(), ConWhereY(), 24, 0,
                                          Model.ElementCount - 1);
  ConNewLine();
  if (!key.Is(KeyEnter)) return MenuItem::NoSuggestion;
  ConTextColour(LightRed);
  ConWrite("You are about to delete major element " + IntToText(number) + ". Delete");
  const bool deleted = AskKey("YN") == 'Y';
  if (deleted) DeleteElementAndTell(number);
  ConTextColour(LightGreen);
  return deleted ? MenuItem::ViewModel : MenuItem::NoSuggestion;
}
