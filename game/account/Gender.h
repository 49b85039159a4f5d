#pragma once

/// The backend counts these from 1.
enum class Gender { Male, Female };
