#pragma once

/// The mode in which the dialogue window is opened.
enum class EnterDialogueType { npc, hint, questBoard, cutscene };
