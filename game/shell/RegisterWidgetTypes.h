#pragma once

// The interface widgets: TutorialHand, AnimateButton, AnimateText, PriceTag.
void RegisterWidgetTypes();
