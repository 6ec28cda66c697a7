//! Deduplicates the vertices of a small mesh: vertices are compared and hashed
//! as their bytes, and the vertex buffer is handed on as one byte slice, the
//! way a graphics API would take it.

use std::collections::HashMap;

use pelmeth::{bytes_of, cast_slice, ByteEq, ByteHash, Pod, Zeroable};

#[derive(Clone, Copy, Debug, Pod, Zeroable, ByteEq, ByteHash)]
#[repr(C)]
struct Vertex {
    position: [f32; 3],
    normal: [f32; 3],
    uv: [f32; 2],
}

fn vertex(position: [f32; 3], uv: [f32; 2]) -> Vertex {
    Vertex {
        position,
        normal: [0.0, 0.0, 1.0],
        uv,
    }
}

fn main() {
    // Two triangles of a quad, written out with their shared corners repeated.
    let corners = [
        vertex([0.0, 0.0, 0.0], [0.0, 0.0]),
        vertex([1.0, 0.0, 0.0], [1.0, 0.0]),
        vertex([1.0, 1.0, 0.0], [1.0, 1.0]),
        vertex([1.0, 1.0, 0.0], [1.0, 1.0]),
        vertex([0.0, 1.0, 0.0], [0.0, 1.0]),
        vertex([0.0, 0.0, 0.0], [0.0, 0.0]),
    ];

    let mut index_of: HashMap<Vertex, u16> = HashMap::new();
    let mut unique: Vec<Vertex> = Vec::new();
    let mut indices: Vec<u16> = Vec::new();
    for v in corners.iter() {
        let next = unique.len() as u16;
        let index = *index_of.entry(*v).or_insert_with(|| {
            unique.push(*v);
            next
        });
        indices.push(index);
    }

    let buffer: &[u8] = cast_slice(&unique);
    println!("vertex size: {} bytes", bytes_of(&unique[0]).len());
    println!(
        "{} corners -> {} unique vertices",
        corners.len(),
        unique.len()
    );
    println!("indices: {:?}", indices);
    println!("vertex buffer: {} bytes", buffer.len());
    let stride = std::mem::size_of::<Vertex>();
    println!(
        "second vertex position bytes: {:02x?}",
        &buffer[stride..stride + 12]
    );

    // Byte-wise equality tells the two zeros apart, unlike `f32`'s own `==`.
    let a = vertex([0.0, 0.0, 0.0], [0.0, 0.0]);
    let b = vertex([-0.0, 0.0, 0.0], [0.0, 0.0]);
    println!("+0.0 and -0.0 corners equal: {}", a == b);
    assert_eq!(unique.len(), 4);
    assert_eq!(indices, [0, 1, 2, 2, 3, 0]);
    assert!(a != b);
}
