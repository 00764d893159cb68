// The program of lumetta_links_alone (Lumetta.cmake): only its link matters.
int main() {
    return 0;
}
