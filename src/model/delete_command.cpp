// "Delete a major element.": the number, a confirmation, the removal.
#include "console/entry.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "model/commands.h"
#include "model/store.h"
#include "platform/console.h"

void DeleteCommand() {
  if (Model.ElementCount <= 0) return;  // no number could ever fit the field
  ConTextColour(LightGreen);
  ConWrite("Number of major element to be deleted: ");
  int32_t number = Model.CurrentElement;
  TerminatingKey key = ReadIntegerInRange(number, 3, ConWhereX(), ConWhereY(), 24, 0,
                                          Model.ElementCount - 1);
  ConNewLine();
  if (!key.Is(KeyEnter)) return;
  ConTextColour(LightRed);
  ConWrite("You are about to delete major element " + IntToText(number) + ". Delete");
  if (AskKey("YN") == 'Y') DeleteElement(number);
  ConTextColour(LightGreen);
}
