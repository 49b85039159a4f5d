/*
 * Tells apart the zones that an objective or a character's quest state can hold.
 */
#pragma once

enum class CollectionZone { None, A, B, C };
