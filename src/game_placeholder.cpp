// Keeps slowshot_game a valid library while its folders fill up.
