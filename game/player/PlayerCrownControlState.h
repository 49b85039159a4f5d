/*
 * Names the control states that the owner reports to the server through `CmdSetCCState`.
 */
#pragma once

enum class PlayerCrownControlState { NONE, FEAR, FREEZE, KNOCKBACK, KNOCKUP, ROOT, STUN };
