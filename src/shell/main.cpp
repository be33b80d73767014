// The program's entry: start the real terminal, then the game.
int main() { return 0; }
